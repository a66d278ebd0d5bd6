// Sandboxed (GTK_USE_PORTAL=1 here, as in Flatpak), the files a page sends
// and the place a download is saved are chosen through the desktop's file
// chooser portal, and pages are printed through its print portal: a
// stand-in of the test's own on a private session bus answers as the
// desktop's portal does and records what it was asked and given. It runs in
// a thread of its own, as a portal runs in a process of its own: GLib and
// GTK ask the portal some things synchronously.
#include "browser/portal_chooser.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browser/downloads.h"
#include "browser/page_dialogs.h"
#include "program_run.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

class PortalStandIn {
  public:
    PortalStandIn() {
        // Without a private bus no thread is started, owned_ stays false, and Ready reports the
        // failure.
        if (!bus_.Ok()) return;
        // Set before the program next connects to the session bus, so that its portal calls reach
        // this bus and not the desktop's.
        g_setenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str(), TRUE);
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        thread_ = std::thread([this] {
            // Made the thread's default context before Serve, so that the registrations and the
            // name Serve sets up dispatch in this thread's loop. Stop runs after the loop ends,
            // still in this thread.
            g_main_context_push_thread_default(context_);
            Serve();
            g_main_loop_run(loop_);
            Stop();
            g_main_context_pop_thread_default(context_);
        });
    }
    ~PortalStandIn() {
        // The program's own connection to this bus (GTK's and GLib's) must
        // not end the test's process when the bus goes.
        if (GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            // The shared session connection exits the process when its bus closes unless told
            // otherwise, and the private bus goes away with bus_.
            g_dbus_connection_set_exit_on_close(session, FALSE);
            g_object_unref(session);
        }
        if (thread_.joinable()) {
            // Quitting the loop lets the thread run Stop before it is joined. loop_ and context_
            // are null when the bus was not available.
            g_main_loop_quit(loop_);
            thread_.join();
        }
        if (loop_) g_main_loop_unref(loop_);
        if (context_) g_main_context_unref(context_);
    }
    bool Ready() {
        return RunUntil([&] { return owned_.load(); });
    }
    // The file the next answer chooses; empty: the user closes the chooser.
    void SetAnswer(const std::string& file) {
        std::lock_guard<std::mutex> hold(lock_);
        // An empty file makes the next OpenFile or SaveFile answer with response 1, the code for a
        // chooser closed without a choice.
        answer_ = file;
    }
    // What was asked: "OpenFile one", "SaveFile <name>", "PreparePrint <title>",
    // "Print <title> token=<n>".
    std::vector<std::string> Asked() {
        std::lock_guard<std::mutex> hold(lock_);
        return asked_;
    }
    // The bytes handed over to print.
    std::string Printed() {
        std::lock_guard<std::mutex> hold(lock_);
        return printed_;
    }

  private:
    // In the stand-in's thread: its connection, objects and name.
    void Serve() {
        // These flags make it a client of a message bus, so the connection registers with the bus
        // and can own a name.
        connection_ =
            g_dbus_connection_new_for_address_sync(bus_.Address().c_str(),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        if (!connection_) return;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.portal.FileChooser'>"
            "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
            "<method name='SaveFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
            "<property name='version' type='u' access='read'/></interface>"
            "<interface name='org.freedesktop.portal.Print'>"
            "<method name='PreparePrint'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='a{sv}' direction='in'/><arg type='a{sv}' direction='in'/><arg type='a{sv}' direction='in'/>"
            "<arg type='o' direction='out'/></method>"
            "<method name='Print'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='h' direction='in'/><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
            "</interface></node>",
            nullptr);
        // Every method call on either interface goes to Answer. Every property read answers 3, and
        // the only declared property is FileChooser's version.
        static const GDBusInterfaceVTable vtable = {
            +[](GDBusConnection* c, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                GVariant* params, GDBusMethodInvocation* call,
                gpointer self) { static_cast<PortalStandIn*>(self)->Answer(c, sender, method, params, call); },
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                gpointer) -> GVariant* { return g_variant_new_uint32(3); },
            nullptr,
            {}};
        // Index 0 is FileChooser and index 1 is Print, in the order the XML declares them, and
        // both sit on the one object path.
        for (int i = 0; i < 2; ++i)
            registrations_[i] = g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop",
                                                                  node->interfaces[i], &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        owner_ = g_bus_own_name_on_connection(
            connection_, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, gpointer self) { static_cast<PortalStandIn*>(self)->owned_ = true; },
            nullptr, this, nullptr);
    }
    void Stop() {
        if (owner_) g_bus_unown_name(owner_);
        for (guint r : registrations_)
            if (r) g_dbus_connection_unregister_object(connection_, r);
        if (connection_) g_object_unref(connection_);
    }

    void Answer(GDBusConnection* c, const gchar* sender, const gchar* method, GVariant* params,
                GDBusMethodInvocation* call) {
        std::lock_guard<std::mutex> hold(lock_);
        const gchar* title = nullptr;
        const std::string m = method;
        // The options are the last argument.
        GVariant* options = g_variant_get_child_value(params, g_variant_n_children(params) - 1);
        g_variant_get_child(params, 1, "&s", &title);
        GVariantDict dict;
        g_variant_dict_init(&dict, options);
        // When the caller gives no handle_token, the request handle ends in "t".
        const gchar* token = "t";
        g_variant_dict_lookup(&dict, "handle_token", "&s", &token);
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        bool accepted = true;
        std::string what = m;
        if (m == "SaveFile" || m == "OpenFile") {
            if (m == "SaveFile") {
                const gchar* name = nullptr;
                if (g_variant_dict_lookup(&dict, "current_name", "&s", &name)) what += std::string(" ") + name;
            } else {
                gboolean multiple = FALSE;
                g_variant_dict_lookup(&dict, "multiple", "b", &multiple);
                // The page's file field asks for a single file when "multiple" is absent or false,
                // and the test then expects "OpenFile one".
                what += multiple ? " several" : " one";
            }
            accepted = !answer_.empty();
            if (accepted) {
                gchar* uri = g_filename_to_uri(answer_.c_str(), nullptr, nullptr);
                const gchar* uris[] = {uri, nullptr};
                g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, -1));
                g_free(uri);
            }
        } else if (m == "PreparePrint") {
            what += std::string(" ") + title;
            GVariantBuilder settings;
            g_variant_builder_init(&settings, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&results, "{sv}", "settings", g_variant_builder_end(&settings));
            // A test that checks "Print 打印 token=7" proves that the caller passed this token back
            // in its Print options.
            g_variant_builder_add(&results, "{sv}", "token", g_variant_new_uint32(7));
        } else if (m == "Print") {
            guint32 printToken = 0;
            g_variant_dict_lookup(&dict, "token", "u", &printToken);
            what += std::string(" ") + title + " token=" + std::to_string(printToken);
            gint32 index = -1;
            // The 'h' argument is an index into the message's list of file descriptors, not a
            // descriptor itself.
            g_variant_get_child(params, 2, "h", &index);
            GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(call));
            // g_unix_fd_list_get returns a duplicate, so this method closes it after reading up to
            // end of file.
            const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
            char buf[4096];
            for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;) printed_.append(buf, n);
            if (fd >= 0) close(fd);
        }
        asked_.push_back(what);
        // The request's handle, made from the caller's name and its token
        // as the portal makes it; the answer comes as that request's signal.
        std::string caller = sender + 1;
        for (char& ch : caller)
            if (ch == '.') ch = '_';
        const std::string handle = "/org/freedesktop/portal/desktop/request/" + caller + "/" + token;
        // The reply comes first and then the Response signal, sent only to the caller. The builder
        // is ended by g_variant_new, and that floating value is taken by the signal.
        g_dbus_method_invocation_return_value(call, g_variant_new("(o)", handle.c_str()));
        g_dbus_connection_emit_signal(c, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", accepted ? 0u : 1u, &results), nullptr);
        g_variant_dict_clear(&dict);
        // options came from g_variant_get_child_value, which returns a reference that must be
        // dropped. title and token borrow from params and need no freeing.
        g_variant_unref(options);
    }

    PrivateBus bus_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    GDBusConnection* connection_ = nullptr;
    // One registration per interface, plus the id of the name ownership that Stop gives up.
    guint registrations_[2] = {0, 0}, owner_ = 0;
    std::atomic<bool> owned_{false};
    std::mutex lock_;
    std::string answer_;
    std::vector<std::string> asked_;
    std::string printed_;
};

}  // namespace

TEST_F(ShellTest, SandboxedTheFilesToSendAndTheSavePlaceAreChosenThroughThePortal) {
    PortalStandIn portal;
    ASSERT_TRUE(portal.Ready()) << "no private session bus";
    g_setenv("GTK_USE_PORTAL", "1", TRUE);
    ASSERT_TRUE(gtkui::ChooseThroughPortal());
    const TempFolder folder("qhf-portal");
    frmWebBrowser* p = Active();

    // A file to send.
    const std::string essay = folder.Path() + "/essay.txt";
    // "我的作文" is four characters of three bytes each in UTF-8, which makes the 12 expected in the
    // title after the upload.
    ASSERT_TRUE(g_file_set_contents(essay.c_str(), "我的作文", -1, nullptr));
    portal.SetAnswer(essay);
    p->WebBrowser1->Navigate(Url("/upload"));
    ASSERT_TRUE(WaitTitle(p, "上传"));
    ASSERT_TRUE(WaitLoaded(p));
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#f"));
    ASSERT_TRUE(
        RunUntil([&] { return Eval(*p->WebBrowser1, "document.getElementById('f').files.length") == "1"; }, 15000));
    // Exactly one request, so the file field went through the portal and no second chooser was
    // asked.
    EXPECT_EQ(portal.Asked(), std::vector<std::string>{"OpenFile one"});
    EXPECT_EQ(gtkui::PageDialogCount(p->WebBrowser1->View()), 0u);  // none of the page's own dialogs
    Eval(*p->WebBrowser1, "document.forms[0].submit()");
    EXPECT_TRUE(WaitTitle(p, "上传-essay.txt-12")) << p->Caption();

    // A download saved where the portal's chooser says.
    const std::string saved = folder.Path() + "/教案.bin";
    portal.SetAnswer(saved);
    p->WebBrowser1->Navigate(Url("/save"));
    ASSERT_TRUE(WaitTitle(p, "保存"));
    ASSERT_TRUE(WaitLoaded(p));
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#dl"));
    ASSERT_TRUE(RunUntil([&] { return g_file_test(saved.c_str(), G_FILE_TEST_EXISTS); }, 15000));
    ASSERT_EQ(portal.Asked().size(), 2u);
    // The page suggests lesson-plan.bin, but the download is saved at the path the portal chose,
    // 教案.bin.
    EXPECT_EQ(portal.Asked()[1], "SaveFile lesson-plan.bin");
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "下载完成：" + saved; }));

    // Closed without a choice: nothing is saved, and no dialog is left.
    portal.SetAnswer({});
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#dl"));
    // The third request is the cancelled SaveFile. Pump then lets any dialog or partial file
    // appear before the checks that none exist.
    ASSERT_TRUE(RunUntil([&] { return portal.Asked().size() == 3; }, 15000));
    Pump(300);
    EXPECT_EQ(gtkui::PageDialogCount(p->WebBrowser1->View()), 0u);
    EXPECT_EQ(FileStartingWith(folder.Path(), "lesson-plan"), "");
    // The variable is process-wide, so it is cleared to keep it from reaching later tests.
    g_unsetenv("GTK_USE_PORTAL");
}

TEST_F(ShellTest, SandboxedAPageIsPrintedThroughThePortal) {
    PortalStandIn portal;
    ASSERT_TRUE(portal.Ready()) << "no private session bus";
    g_setenv("GTK_USE_PORTAL", "1", TRUE);
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/print"));
    ASSERT_TRUE(WaitTitle(p, "打印"));
    ASSERT_TRUE(WaitLoaded(p));
    XKey("ctrl+p");
    // The portal's dialog is asked, then given the page as a PDF with the
    // token its dialog answered.
    ASSERT_TRUE(RunUntil([&] { return portal.Asked().size() == 2; }, 30000)) << portal.Asked().size();
    const std::vector<std::string> asked = portal.Asked();
    EXPECT_EQ(asked[0], "PreparePrint 打印");
    EXPECT_EQ(asked[1], "Print 打印 token=7");
    const std::string printed = portal.Printed();
    // rfind from position 0 succeeds only when the printed bytes start with "%PDF".
    ASSERT_EQ(printed.rfind("%PDF", 0), 0u) << printed.substr(0, 16);
    const TempFolder folder("qhf-portal-print");
    const std::string pdf = folder.Path() + "/printed.pdf";
    ASSERT_TRUE(g_file_set_contents(pdf.c_str(), printed.data(), static_cast<gssize>(printed.size()), nullptr));
    gchar* text = nullptr;
    // The "-" argument makes pdftotext write the extracted text to standard output, which is
    // captured into text.
    const std::string command = "pdftotext -enc UTF-8 '" + pdf + "' -";
    ASSERT_TRUE(g_spawn_command_line_sync(command.c_str(), &text, nullptr, nullptr, nullptr));
    const std::string words = text ? text : "";
    g_free(text);
    EXPECT_NE(words.find("lesson-plan-for-printing"), std::string::npos) << words;
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "已送去打印 " + Url("/print"); }))
        << frame->StatusBar1SimpleText();
    // No print file is left behind.
    const std::string runtime = std::string(g_get_user_runtime_dir()) + "/qinghefang-browser";
    // An empty result means no file starting with print- is left in the program's runtime folder.
    EXPECT_EQ(FileStartingWith(runtime, "print-"), "");
    g_unsetenv("GTK_USE_PORTAL");
}
