// The bundled sample community site: a small HTTP server on 127.0.0.1 that
// answers the community's own pages, every section path and the pages the
// tests need.
//
// The community's pages:
//   /                      the home page (title 青禾坊教育社区): a picture,
//                          sections, new forum threads, a lesson plan, an
//                          article; it loads nothing besides itself
//   /bbs/thread?id=1..5    forum threads
//   /lesson/chunxiao       a lesson plan whose attachment is /download
//   /article/composition   a long essay, several screens tall
//   /manual/1 .. /manual/10  the teachers' handbook, each chapter a page about
//                          30,000 pixels tall with pictures the site draws
//                          (manual_pages.h); not linked from the pages above
// The pages the end-to-end tests use are listed on /tests, which the
// community's pages link only from their footers (测试页). Any other path
// answers as a section page titled SectionTitle(path).
#pragma once

#include <string>
#include <vector>

typedef struct _SoupServer SoupServer;
typedef struct _GTlsCertificate GTlsCertificate;

namespace site {

class SiteServer {
  public:
    // Port 0 picks a free one. Runs on GLib's default main context. The
    // address is a loopback address (127.0.0.0/8, so that one machine can
    // play several sites); any other address is refused (not Ok()).
    explicit SiteServer(unsigned port = 0, const std::string& loopbackAddress = "127.0.0.1");
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    bool Ok() const { return server_ != nullptr; }
    unsigned Port() const { return port_; }
    // "http://<address>:<port>"
    std::string Root() const;

    // Also answers HTTPS, on a second free port, with this certificate and
    // its private key. False when the server cannot listen there.
    bool ServeHttps(GTlsCertificate* certificate);
    // "https://<address>:<port>", empty while HTTPS is off.
    std::string SecureRoot() const;

    // Every request answered so far, as scheme://host:port/path?query.
    const std::vector<std::string>& Requests() const { return requests_; }

  private:
    friend struct Handler;
    SoupServer* server_ = nullptr;
    unsigned port_ = 0;
    std::string address_;
    unsigned securePort_ = 0;
    std::vector<std::string> requests_;
};

// The title of the page at a path and query that is none of the pages above.
std::string SectionTitle(const std::string& pathAndQuery);

// The list of the pages the tests use.
inline constexpr char kTestsPath[] = "/tests";
inline constexpr char kTestsTitle[] = "测试页";

// The long essay. Its visible text holds the word "春晓" exactly 3 times and
// the mixed token "WebKit课堂" exactly 2 times (also when case is ignored), so
// that finding in the page and zooming have known counts to look for.
inline constexpr char kArticlePath[] = "/article/composition";
inline constexpr char kArticleWord[] = "春晓";
inline constexpr int kArticleWordCount = 3;
inline constexpr char kArticleMixedWord[] = "WebKit课堂";
inline constexpr int kArticleMixedWordCount = 2;

}  // namespace site
