// The downloads list in the real program: a finished download is told
// under the address bar with 打开 and 打开所在文件夹, the file manager is asked
// through its standard D-Bus interface (a stand-in of the test's own on a
// private session bus records the call), and the downloads page lists it.
#include "browser/downloads.h"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include "shell_fixture.h"

using namespace e2e;

namespace {

// A private session bus with a stand-in for the desktop's file manager.
class FileManagerStandIn {
  public:
    // Starts a private dbus-daemon, reads its address, points DBUS_SESSION_BUS_ADDRESS at it,
    // connects, serves ShowItems and asks for the file manager's well-known name. Each step that
    // fails returns early with owned still false, so Ready() then fails and the test stops with
    // "no private session bus".
    FileManagerStandIn() {
        gchar* argv[] = {const_cast<gchar*>("dbus-daemon"), const_cast<gchar*>("--session"),
                         const_cast<gchar*>("--nofork"), const_cast<gchar*>("--print-address=1"), nullptr};
        gint out = -1;
        // The daemon's stdout comes back as a pipe. If the spawn fails, pid_ stays 0 and the
        // destructor kills nothing.
        if (!g_spawn_async_with_pipes(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &pid_, nullptr,
                                      &out, nullptr, nullptr))
            return;
        // --print-address=1 makes the daemon write its address to stdout, so this reads one byte
        // at a time up to the first newline. An empty line means the daemon gave no address and
        // there is no bus.
        std::string line;
        char c = 0;
        while (read(out, &c, 1) == 1 && c != '\n') line += c;
        close(out);
        if (line.empty()) return;
        address_ = line;
        // What the program asks for the session bus is this one.
        g_setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), TRUE);
        // The two flags make this a client that authenticates and says Hello to the bus, which
        // gives it a unique name and lets it own a well-known name.
        bus_ =
            g_dbus_connection_new_for_address_sync(address_.c_str(),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        if (!bus_) return;
        // Describes ShowItems as taking an array of URIs and a startup string and returning
        // nothing. It is all the interface needs for registration, and it is freed once
        // registration is done.
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
            "<arg type='as' name='uris' direction='in'/><arg type='s' name='startup' direction='in'/>"
            "</method></interface></node>",
            nullptr);
        // The unary + turns each capture-less lambda into the plain function pointer the C vtable
        // needs. There are no property handlers. Every method call gets an empty reply, but only
        // ShowItems records anything.
        static const GDBusInterfaceVTable vtable = {
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
                GDBusMethodInvocation* call, gpointer self) {
                if (g_strcmp0(method, "ShowItems") == 0) {
                    GVariant* uris = g_variant_get_child_value(params, 0);
                    gsize n = 0;
                    // g_variant_get_strv returns only the array, whose strings still belong to the
                    // variant. That is why g_free is used and not g_strfreev, and why each string
                    // is copied into shown before the unref.
                    const gchar** list = g_variant_get_strv(uris, &n);
                    for (gsize i = 0; i < n; ++i) static_cast<FileManagerStandIn*>(self)->shown.emplace_back(list[i]);
                    g_free(list);
                    g_variant_unref(uris);
                }
                g_dbus_method_invocation_return_value(call, nullptr);
            },
            nullptr,
            nullptr,
            {}};
        registration_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/FileManager1", node->interfaces[0],
                                                          &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        owner_ = g_bus_own_name_on_connection(
            bus_, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, gpointer self) {
                static_cast<FileManagerStandIn*>(self)->owned = true;
            },
            nullptr, this, nullptr);
    }
    // Releases the bus in reverse order of setup, then stops the daemon and reaps it so no child
    // process outlives the test.
    ~FileManagerStandIn() {
        if (owner_) g_bus_unown_name(owner_);
        if (registration_) g_dbus_connection_unregister_object(bus_, registration_);
        if (bus_) g_object_unref(bus_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Pumps the main loop until the name is owned, within RunUntil's default time.
    bool Ready() {
        return RunUntil([&] { return owned; });
    }

    std::vector<std::string> shown;  // the addresses ShowItems was asked to show
    bool owned = false;

  private:
    GPid pid_ = 0;
    std::string address_;
    GDBusConnection* bus_ = nullptr;
    guint registration_ = 0, owner_ = 0;
};

std::string FileUri(const std::string& path) {
    gchar* u = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string s(u ? u : "");
    g_free(u);
    return s;
}

}  // namespace

TEST_F(ShellTest, AFinishedDownloadIsToldListedAndShownInItsFolder) {
    FileManagerStandIn fileManager;
    ASSERT_TRUE(fileManager.Ready()) << "no private session bus";
    const TempFolder folder("qhf-downloads");
    const std::string target = folder.Path() + "/教案.bin";
    // The chooser hook answers with the target at once, so no save dialog opens and the file lands
    // in the temporary folder.
    gtkui::SetDownloadChooser([&](const std::string&) { return target; });
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/download"));

    // Told under the address bar.
    auto& notice = frame->Host().Downloads();
    ASSERT_TRUE(RunUntil([&] { return notice.IsShown(); }));
    EXPECT_EQ(notice.Text(), "下载完成：教案.bin");
    EXPECT_TRUE(g_file_test(target.c_str(), G_FILE_TEST_EXISTS));
    // 打开所在文件夹 asks the file manager to show the file.
    Pump(200);
    ClickWidget(notice.FolderButton());
    ASSERT_TRUE(RunUntil([&] { return !fileManager.shown.empty(); }));
    // Exactly one URI, the downloaded file's own, is expected, and the button also hides the
    // notice.
    EXPECT_EQ(fileManager.shown, std::vector<std::string>{FileUri(target)});
    EXPECT_FALSE(notice.IsShown());

    // Kept in the list with its size.
    const auto list = frame->Places()->Downloads();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].state, places::Download::State::Finished);
    // 64 KiB is the size /download sends, the same figure checked on disk in the engine tests.
    EXPECT_EQ(list[0].received, 64 * 1024);
    EXPECT_EQ(list[0].file, target);
    EXPECT_EQ(list[0].address, Url("/download"));

    // The downloads page lists it; its own 打开所在文件夹 asks again, and it
    // can be taken off the list (the file stays).
    XKey("ctrl+j");
    // Ctrl+J opens the downloads page as a new page, so the wait is for the active page to change
    // from p.
    ASSERT_TRUE(RunUntil([&] { return Active() != p; }));
    frmWebBrowser* d = Active();
    ASSERT_TRUE(WaitTitle(d, "下载"));
    ASSERT_TRUE(WaitLoaded(d));
    EXPECT_EQ(Eval(*d->WebBrowser1, "String(document.querySelectorAll('li.download').length)"), "1");
    EXPECT_EQ(Eval(*d->WebBrowser1, "document.querySelector('li.download b').textContent"), "教案.bin");
    const std::string id = std::to_string(list[0].id);
    ASSERT_TRUE(ClickElement(*d->WebBrowser1, "#folder-" + id));
    // The page's button is a second ShowItems call, so the recorded list grows from one URI to
    // two.
    ASSERT_TRUE(RunUntil([&] { return fileManager.shown.size() == 2; }));
    ASSERT_TRUE(WaitLoaded(d));
    ASSERT_TRUE(ClickElement(*d->WebBrowser1, "#remove-" + id));
    // Removal reloads the page, so the check waits for loading to end before looking for the
    // #empty marker in the new document.
    ASSERT_TRUE(RunUntil([&] {
        return !d->WebBrowser1->IsLoading() &&
               Eval(*d->WebBrowser1, "document.getElementById('empty') ? 'y' : 'n'") == "y";
    }));
    EXPECT_TRUE(frame->Places()->Downloads().empty());
    EXPECT_TRUE(g_file_test(target.c_str(), G_FILE_TEST_EXISTS));
    gtkui::SetDownloadChooser(nullptr);
}

TEST_F(ShellTest, EscClosesTheDownloadNotice) {
    const TempFolder folder("qhf-downloads");
    const std::string target = folder.Path() + "/plan.bin";
    gtkui::SetDownloadChooser([&](const std::string&) { return target; });
    Active()->WebBrowser1->Navigate(Url("/download"));
    auto& notice = frame->Host().Downloads();
    ASSERT_TRUE(RunUntil([&] { return notice.IsShown(); }));
    ASSERT_TRUE(WaitLoaded(Active()));
    XKey("Escape");
    EXPECT_TRUE(RunUntil([&] { return !notice.IsShown(); }));
    gtkui::SetDownloadChooser(nullptr);
}

TEST_F(ShellTest, APageOpenedOnlyForADownloadClosesAndItsOpenerTellsOfTheDownload) {
    const TempFolder folder("qhf-downloads");
    struct Case {
        const char* click;  // a link with a target, a script's window.open
        const char* file;
    };
    for (const Case& c : {Case{"#blank", "链接.bin"}, Case{"#open", "脚本.bin"}}) {
        const std::string target = folder.Path() + "/" + c.file;
        // The chooser captures this iteration's target by reference, and the hook is replaced on
        // each pass.
        gtkui::SetDownloadChooser([&](const std::string&) { return target; });
        frmWebBrowser* p = Active();
        p->WebBrowser1->Navigate(Url("/download-opens"));
        ASSERT_TRUE(WaitTitle(p, "新窗口下载")) << c.click;
        ASSERT_TRUE(WaitLoaded(p)) << c.click;
        // The count is taken before the click, so the extra page can be seen appearing and then
        // going.
        const size_t pages = PageCount();
        bool opened = false;
        ASSERT_TRUE(ClickElement(*p->WebBrowser1, c.click)) << c.click;
        // A page opens for it, and goes once the download has started.
        ASSERT_TRUE(RunUntil([&] {
            // opened latches once a page has been added, so the wait ends only after the count has
            // gone above the start and come back to it with the file on disk.
            opened = opened || PageCount() > pages;
            return opened && PageCount() == pages && g_file_test(target.c_str(), G_FILE_TEST_EXISTS);
        })) << c.click;
        EXPECT_EQ(Active(), p) << c.click;
        // The status bar shows the full target path after 下载完成：.
        EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "下载完成：" + target; }))
            << c.click << ": " << frame->StatusBar1SimpleText();
        // The opener's own address is unchanged: the download did not navigate it.
        EXPECT_EQ(p->WebBrowser1->LocationURL(), Url("/download-opens")) << c.click;
    }
    gtkui::SetDownloadChooser(nullptr);
}
