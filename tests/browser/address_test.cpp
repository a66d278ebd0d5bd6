// What the address box makes of typed text: addresses with a scheme as they
// are, host names and paths completed, and nothing else changed.
#include "browser/base/address.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using address::InterpretAddress;

TEST(Address, SchemesWithSlashesAreKept) {
    EXPECT_EQ(InterpretAddress("https://a.b/c"), "https://a.b/c");
    EXPECT_EQ(InterpretAddress("ftp://files.example/x"), "ftp://files.example/x");
    // Letters, digits, "+", "-" and "." after the first letter.
    EXPECT_EQ(InterpretAddress("svn+ssh://host/repo"), "svn+ssh://host/repo");
    EXPECT_EQ(InterpretAddress("x-my.app2://open"), "x-my.app2://open");
}

TEST(Address, SchemesWithoutSlashesAreKeptWhateverTheirCase) {
    for (const char* s :
         {"about:blank", "ABOUT:blank", "About:", "data:text/plain,hi", "DATA:,x", "javascript:void(0)",
          "JavaScript:alert(1)", "mailto:a@b.c", "file:/etc/hosts", "FILE:///tmp/a b", "qinghefang:history"})
        EXPECT_EQ(InterpretAddress(s), s) << s;
}

TEST(Address, HostNamesWithAPortAndOtherWordsBeforeAColonAreOpenedAsHttp) {
    EXPECT_EQ(InterpretAddress("127.0.0.1:8080/x"), "http://127.0.0.1:8080/x");
    EXPECT_EQ(InterpretAddress("localhost:8080"), "http://localhost:8080");
    EXPECT_EQ(InterpretAddress("news:comp.lang"), "http://news:comp.lang");
    EXPECT_EQ(InterpretAddress("abouts:blank"), "http://abouts:blank");
    EXPECT_EQ(InterpretAddress("abou:blank"), "http://abou:blank");
    // Not schemes: a digit first, a colon first, a space or a non-ASCII letter inside.
    EXPECT_EQ(InterpretAddress("1abc://x"), "http://1abc://x");
    EXPECT_EQ(InterpretAddress(":x"), "http://:x");
    EXPECT_EQ(InterpretAddress("a b://x"), "http://a b://x");
    EXPECT_EQ(InterpretAddress("\xC3\xA9t\xC3\xA9://x"), "http://\xC3\xA9t\xC3\xA9://x");
    EXPECT_EQ(InterpretAddress("ab\0out://x"s), "http://ab\0out://x"s);
    // "://" must follow the colon at once.
    EXPECT_EQ(InterpretAddress("https:/a.b"), "http://https:/a.b");
}

TEST(Address, PathsFromTheRootAreFilesTheRestIsHttp) {
    EXPECT_EQ(InterpretAddress("/home/u/a.html"), "file:///home/u/a.html");
    EXPECT_EQ(InterpretAddress("/"), "file:///");
    // Every character of a file's name stays part of the name: none starts a
    // query or a fragment, or an escape.
    EXPECT_EQ(InterpretAddress("/tmp/a?b.html"), "file:///tmp/a%3Fb.html");
    EXPECT_EQ(InterpretAddress("/tmp/a#b.html"), "file:///tmp/a%23b.html");
    EXPECT_EQ(InterpretAddress("/tmp/100%.html"), "file:///tmp/100%25.html");
    EXPECT_EQ(InterpretAddress("/tmp/a b.html"), "file:///tmp/a%20b.html");
    EXPECT_EQ(InterpretAddress("/备课/教案.html"), "file:///%E5%A4%87%E8%AF%BE/%E6%95%99%E6%A1%88.html");
    EXPECT_EQ(InterpretAddress("example.org"), "http://example.org");
    EXPECT_EQ(InterpretAddress("青禾坊.cn/论坛"), "http://青禾坊.cn/论坛");
    EXPECT_EQ(InterpretAddress(""), "");
}

TEST(Address, AnInterpretedAddressIsKeptAsItIs) {
    for (const char* s : {"example.org", "/tmp/x", "localhost:1", ":", "a:b", "1:2", " ", "\x80"}) {
        const std::string once = InterpretAddress(s);
        EXPECT_EQ(InterpretAddress(once), once) << s;
    }
}

TEST(Address, CommandLineWordsAreAddressesOrFilesOfTheFolderTheyWereGivenIn) {
    // What exists in the folder /home/t/课 the command was given in.
    const auto exists = [](const std::string& path) {
        return path == "/home/t/课/a?b#c.html" || path == "/home/t/课/lesson.html" || path == "/home/t/课/notes";
    };
    struct Case {
        const char* arg;
        const char* address;
    } cases[] = {
        {"https://www.qinghefang.cn/forum", "https://www.qinghefang.cn/forum"},
        {"about:blank", "about:blank"},
        {"file:///etc/hosts", "file:///etc/hosts"},
        {"/srv/x?y.html", "file:///srv/x%3Fy.html"},
        {"a?b#c.html", "file:///home/t/%E8%AF%BE/a%3Fb%23c.html"},
        {"lesson.html", "file:///home/t/%E8%AF%BE/lesson.html"},
        {"notes", "file:///home/t/%E8%AF%BE/notes"},
        // A path that says it is one, whether or not the file is there.
        {"./missing.html", "file:///home/t/%E8%AF%BE/missing.html"},
        {"../up/x.html", "file:///home/t/up/x.html"},
        // Not there and no path: as typed into the address box.
        {"www.qinghefang.cn", "http://www.qinghefang.cn"},
        {"127.0.0.1:8080/forum", "http://127.0.0.1:8080/forum"},
        {"missing.html", "http://missing.html"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(address::FromCommandLine(c.arg, "/home/t/课", exists), c.address) << c.arg;
}

TEST(Address, AHomeRelativeCommandLinePathIsUnderTheHomeFolder) {
    const std::string address = address::FromCommandLine("~/a b.html", "/tmp", nullptr);
    gchar* expected = g_filename_to_uri((std::string(g_get_home_dir()) + "/a b.html").c_str(), nullptr, nullptr);
    EXPECT_EQ(address, expected);
    g_free(expected);
}
