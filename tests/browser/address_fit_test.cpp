// Shortening an address to a width without hiding who owns the site.
#include "browser/base/address_fit.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The host of `text` with its registrable domain starting at `domain` (a
// piece of the host's text), as the public suffix list would mark it.
address::HostSpan Span(const std::string& text, const std::string& domain) {
    address::HostSpan span = address::FindHost(text);
    if (span.Found() && !domain.empty()) span.domain = text.find(domain, span.begin);
    return span;
}

std::string Domain(const address::FittedAddress& f) {
    return f.domainBegin == std::string::npos ? std::string()
                                              : f.text.substr(f.domainBegin, f.domainEnd - f.domainBegin);
}

const std::string kSpoof =
    "http://login.qinghefang.cn.secure-session.account-verify.identity-check.auth-service.session-renewal."
    "verify-now.protect-account.security-alert.customer-support.help-center.evil.example/login?next=%2Fhome";

}  // namespace

TEST(FindHost, ReadsTheHostBySyntax) {
    const struct {
        const char* text;
        const char* host;
    } cases[] = {
        {"http://www.qinghefang.cn/bbs/", "www.qinghefang.cn"},
        {"https://bbs.qinghefang.cn:8080/a?b#c", "bbs.qinghefang.cn"},
        {"http://www.qinghefang.cn@evil.example/x", "evil.example"},
        {"http://user:pass@host.cn:81", "host.cn"},
        {"http://a.cn?q=@b.cn", "a.cn"},
        {"http://a.cn#@b.cn", "a.cn"},
        {"http://a.cn\\@b.cn/", "a.cn"},
        {"http://[::1]:8080/", "[::1]"},
        {"HTTP://Host.CN", "Host.CN"},
        {"about:blank", ""},
        {"data:text/html,http://a.cn/", ""},
        {"javascript://a.cn/%0Aalert(1)", ""},
        {"file:///etc/hosts", ""},
        {"http:///path", ""},
        {"http://@/x", ""},
        {"not an address", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        const address::HostSpan span = address::FindHost(text);
        const std::string host = span.Found() ? text.substr(span.begin, span.end - span.begin) : std::string();
        EXPECT_EQ(host, c.host) << text;
        if (span.Found()) {
            EXPECT_EQ(span.domain, span.begin) << text;
        }
    }
}

// Whatever the width, the registrable domain is shown whole; the address is
// cut no more than it must be.
TEST(FitAddress, KeepsTheRegistrableDomainWholeAtEveryWidth) {
    const address::HostSpan span = Span(kSpoof, "evil.example");
    const int whole = address::CountCharacters(kSpoof);
    for (int width = 0; width <= whole + 5; ++width) {
        const address::FittedAddress f = address::FitAddress(kSpoof, span, width, address::CountCharacters);
        ASSERT_EQ(Domain(f), "evil.example") << width;
        if (width >= whole) {
            EXPECT_EQ(f.text, kSpoof);
            continue;
        }
        // Nothing follows the domain but the start of the path and an
        // ellipsis: no letter that could be read as more of the host.
        EXPECT_TRUE(f.text.compare(f.domainEnd, std::string::npos, "") == 0 || f.text.compare(f.domainEnd, 1, "/") == 0)
            << f.text;
        if (address::CountCharacters("evil.example") <= width) {
            EXPECT_LE(address::CountCharacters(f.text), width) << f.text;
        }
    }
}

TEST(FitAddress, CutsThePathFirstThenTheMiddleOfTheHostThenTheScheme) {
    const address::HostSpan span = Span(kSpoof, "evil.example");
    const int hostEnd = address::CountCharacters(kSpoof.substr(0, span.end));
    const struct {
        int width;
        std::string text;
    } cases[] = {
        // The whole host and as much of the path as fits.
        {hostEnd + 4, kSpoof.substr(0, span.end) + "/lo…"},
        {hostEnd + 2, kSpoof.substr(0, span.end) + "/…"},
        // The host's left part loses its middle; its start and the labels
        // next to the domain stay.
        {40, "http://login.qin…p-center.evil.example/…"},
        {22, "http://…evil.example/…"},
        // No room for the scheme.
        {21, "…evil.example/…"},
        {13, "…evil.example"},
        {5, "evil.example"},
    };
    for (const auto& c : cases) {
        const address::FittedAddress f = address::FitAddress(kSpoof, span, c.width, address::CountCharacters);
        EXPECT_EQ(f.text, c.text) << c.width;
        EXPECT_EQ(Domain(f), "evil.example") << c.width;
    }
}

TEST(FitAddress, LeavesWhatFitsAndWhatHasNoHostWhole) {
    const std::string shortAddress = "http://www.qinghefang.cn/bbs/";
    const address::FittedAddress fits =
        address::FitAddress(shortAddress, Span(shortAddress, "qinghefang.cn"), 80, address::CountCharacters);
    EXPECT_EQ(fits.text, shortAddress);
    EXPECT_EQ(Domain(fits), "qinghefang.cn");
    const std::string data = "data:text/html," + std::string(300, 'x');
    const address::FittedAddress none =
        address::FitAddress(data, address::FindHost(data), 20, address::CountCharacters);
    EXPECT_EQ(none.text, data);
    EXPECT_EQ(none.domainBegin, std::string::npos);
    // A host that is its own domain (an IP address) and a user name that
    // looks like a host: the name goes first, never the host's end.
    const std::string spoof = "http://www.qinghefang.cn.login.example@127.0.0.1:8080/" + std::string(50, 'p');
    const address::FittedAddress ip = address::FitAddress(spoof, Span(spoof, ""), 30, address::CountCharacters);
    EXPECT_EQ(Domain(ip), "127.0.0.1");
    EXPECT_LE(address::CountCharacters(ip.text), 30) << ip.text;
}

TEST(FitAddress, CutsBetweenCharactersNeverInsideOne) {
    const std::string text = "http://课程.教案.青禾坊.中国/语文/一年级/第一课/识字?页=" + std::string(20, 'x');
    const address::HostSpan span = Span(text, "青禾坊.中国");
    for (int width = 0; width < address::CountCharacters(text); ++width) {
        const address::FittedAddress f = address::FitAddress(text, span, width, address::CountCharacters);
        EXPECT_TRUE(g_utf8_validate(f.text.data(), static_cast<gssize>(f.text.size()), nullptr)) << width;
        EXPECT_EQ(Domain(f), "青禾坊.中国") << width;
    }
}
