// Pages that try to make the program lie to its user.
#include "shell_fixture.h"

using namespace e2e;

namespace {
bool Requested(const site::SiteServer& s, const std::string& address) {
    return std::count(s.Requests().begin(), s.Requests().end(), address) > 0;
}
}  // namespace

TEST_F(ShellTest, HiddenFramesCannotPutAnotherAddressOverThePage) {
    frmWebBrowser* p = Active();
    const std::string page = Url("/hostile/login-frame");
    p->WebBrowser1->Navigate(page);
    // The page's hidden frames go to the login page and to an address that
    // answers with nothing at all (204).
    ASSERT_TRUE(RunUntil([&] { return Requested(*site, Url("/login")) && Requested(*site, Url("/no-content")); }));
    ASSERT_TRUE(WaitLoaded(p));
    Pump(300);
    EXPECT_EQ(p->Caption(), "请登录");
    EXPECT_EQ(p->m_URL, page);
    EXPECT_EQ(p->WebBrowser1->LocationURL(), page);
    EXPECT_EQ(frame->Text1(), page);
}

TEST_F(ShellTest, TheAddressChangesOnlyWhenTheNextDocumentArrives) {
    frmWebBrowser* p = Active();
    const std::string page = Url("/hostile/leave-slowly");
    p->WebBrowser1->Navigate(page);
    // The page heads for a slow address and retitles itself while that one
    // has not answered: it still shows its own document and address.
    ASSERT_TRUE(RunUntil([&] { return Requested(*site, Url("/slow")); }));
    Pump(200);
    EXPECT_EQ(p->m_URL, page);
    EXPECT_EQ(frame->Text1(), page);
    ASSERT_TRUE(WaitTitle(p, "仍是原来的网页"));
    EXPECT_EQ(p->m_URL, page);
    EXPECT_EQ(p->WebBrowser1->LocationURL(), page);
    EXPECT_EQ(frame->Text1(), page);
    // Once the slow page arrives, its address is the page's.
    ASSERT_TRUE(WaitTitle(p, "很慢的网页"));
    EXPECT_EQ(p->m_URL, Url("/slow"));
    EXPECT_EQ(frame->Text1(), Url("/slow"));
}

TEST_F(ShellTest, ADocumentMovingWithinItsSiteShowsItsNewAddress) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/hostile/push-state"));
    ASSERT_TRUE(WaitTitle(p, "换地址"));
    int x = 0, y = 0;
    ASSERT_TRUE(ElementCenter(*p->WebBrowser1, "#push", &x, &y));
    XClick(x, y);
    EXPECT_TRUE(RunUntil([&] { return p->m_URL == Url("/pushed-here"); }));
    EXPECT_EQ(frame->Text1(), Url("/pushed-here"));
}
