// The frame's bars and the About box as a screen reader finds them: a
// status bar it can read, a labelled find entry whose result is told, no
// unnamed keyboard stops, and an About box read whole when it opens.
#include <atk/atk.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/frmAbout.h"
#include "shell_fixture.h"

namespace e2e {
namespace {

// Every accessible under `root` (its own children, depth first) for which `match` holds.
void Collect(AtkObject* root, const std::function<bool(AtkObject*)>& match, std::vector<AtkObject*>* out) {
    if (!root) return;
    if (match(root)) out->push_back(root);
    for (gint i = 0; i < atk_object_get_n_accessible_children(root); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(root, i);
        Collect(child, match, out);
        if (child) g_object_unref(child);  // the widgets keep their accessibles
    }
}

// Every widget under `root` (internal children too) that takes the keyboard.
void Focusable(GtkWidget* root, std::vector<GtkWidget*>* out) {
    if (gtk_widget_get_can_focus(root) && gtk_widget_get_visible(root)) out->push_back(root);
    if (GTK_IS_CONTAINER(root))
        gtk_container_forall(
            GTK_CONTAINER(root),
            +[](GtkWidget* w, gpointer d) { Focusable(w, static_cast<std::vector<GtkWidget*>*>(d)); }, out);
}

std::string Name(AtkObject* a) {
    const char* n = a ? atk_object_get_name(a) : nullptr;
    return n ? n : "";
}

}  // namespace

TEST_F(ShellTest, TheStatusBarIsOneAScreenReaderFindsAndReads) {
    ASSERT_TRUE(WaitLoaded(Active()));
    std::vector<AtkObject*> bars;
    Collect(
        gtk_widget_get_accessible(GTK_WIDGET(frame->Host().Window())),
        [](AtkObject* a) { return atk_object_get_role(a) == ATK_ROLE_STATUSBAR; }, &bars);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(Name(bars[0]), "状态栏");
    frame->SetStatusBar1SimpleText("状态栏里的话");
    std::vector<AtkObject*> said;
    Collect(
        bars[0], [](AtkObject* a) { return Name(a) == "状态栏里的话"; }, &said);
    EXPECT_EQ(said.size(), 1u);
    // No frame around a bar is a scroll pane or a keyboard stop.
    std::vector<AtkObject*> panes;
    Collect(
        gtk_widget_get_accessible(GTK_WIDGET(frame->Host().Window())),
        [](AtkObject* a) { return atk_object_get_role(a) == ATK_ROLE_SCROLL_PANE; }, &panes);
    EXPECT_TRUE(panes.empty());
    std::vector<GtkWidget*> stops;
    Focusable(GTK_WIDGET(frame->Host().Window()), &stops);
    for (GtkWidget* w : stops) {
        EXPECT_FALSE(GTK_IS_SCROLLED_WINDOW(w) || GTK_IS_VIEWPORT(w)) << G_OBJECT_TYPE_NAME(w);
        EXPECT_FALSE(Name(gtk_widget_get_accessible(w)).empty())
            << "an unnamed keyboard stop: " << G_OBJECT_TYPE_NAME(w);
    }
}

TEST_F(ShellTest, TheFindEntryIsNamedByItsCaptionAndCarriesItsResult) {
    frmWebBrowser* article = Active();
    article->WebBrowser1->Navigate(Url(site::kArticlePath));
    ASSERT_TRUE(
        RunUntil([&] { return article->m_URL == Url(site::kArticlePath) && !article->WebBrowser1->IsLoading(); }));
    ClickWidget(GTK_WIDGET(article->WebBrowser1->View()));
    XKey("ctrl+f");
    GtkWidget* entry = frame->Host().FindEntry();
    ASSERT_TRUE(RunUntil([&] { return frame->Host().FindBarShown() && gtk_widget_is_focus(entry); }));
    AtkObject* a = gtk_widget_get_accessible(entry);
    EXPECT_EQ(Name(a), "查找");
    AtkRelationSet* relations = atk_object_ref_relation_set(a);
    AtkRelation* by = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    ASSERT_NE(by, nullptr);
    GPtrArray* targets = atk_relation_get_target(by);
    ASSERT_EQ(targets->len, 1u);
    EXPECT_EQ(Name(ATK_OBJECT(g_ptr_array_index(targets, 0))), "查找：");
    g_object_unref(relations);

    XType(site::kArticleWord);
    ASSERT_TRUE(RunUntil([&] { return !frame->Host().FindResult().empty(); }));
    EXPECT_TRUE(RunUntil([&] {
        const char* d = atk_object_get_description(a);
        return d && frame->Host().FindResult() == d;
    })) << frame->Host().FindResult();
    // Its close button is told apart from the page's.
    std::vector<AtkObject*> closers;
    Collect(
        gtk_widget_get_accessible(GTK_WIDGET(frame->Host().Window())),
        [](AtkObject* o) { return atk_object_get_role(o) == ATK_ROLE_PUSH_BUTTON && Name(o) == "关闭查找栏"; },
        &closers);
    EXPECT_EQ(closers.size(), 1u);
}

TEST_F(ShellTest, TheAboutBoxIsAnAlertReadWholeWithNoUnnamedStops) {
    frame->Toolbar1_ButtonClick(10);
    ASSERT_TRUE(RunUntil([&] { return frmAbout::Current() && gtk_widget_get_mapped(frmAbout::Current()); }));
    AtkObject* a = gtk_widget_get_accessible(frmAbout::Current());
    EXPECT_EQ(atk_object_get_role(a), ATK_ROLE_ALERT);
    // What a screen reader reads of an alert: its labels, in order; nothing twice.
    std::vector<AtkObject*> labels;
    Collect(
        a, [](AtkObject* o) { return atk_object_get_role(o) == ATK_ROLE_LABEL; }, &labels);
    std::string said;
    for (AtkObject* l : labels) said += Name(l) + " ";
    EXPECT_EQ(atk_object_get_description(a) ? std::string(atk_object_get_description(a)) : "", "");
    for (const std::string& part : {std::string("设计开发：远山"), std::string("qinghef"), std::string("v1.0.0"),
                                    std::string(frmAbout::kNotice), frame->Root()})
        EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
    std::vector<GtkWidget*> stops;
    Focusable(frmAbout::Current(), &stops);
    ASSERT_EQ(stops.size(), 1u);  // 确定 alone
    EXPECT_EQ(Name(gtk_widget_get_accessible(stops[0])), "确定");
    XKey("Return");
    EXPECT_TRUE(RunUntil([&] { return frmAbout::Current() == nullptr; }));
}

// The page with the keyboard is named by its title and tells the states of
// a widget that works; a hidden page is not showing.
TEST_F(ShellTest, APageTellsItsTitleAndStatesNeverDisabled) {
    frmWebBrowser* home = Active();
    ASSERT_TRUE(WaitLoaded(home));
    frmWebBrowser& target = frame->NewPage(Url("/target"));
    ASSERT_TRUE(RunUntil([&] { return target.Title() == "目标页" && !target.WebBrowser1->IsLoading(); }));
    GtkWidget* view = GTK_WIDGET(target.WebBrowser1->View());
    frame->Host().FocusWidget(view);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_has_focus(view); }));
    AtkObject* page = gtk_widget_get_accessible(view);
    EXPECT_EQ(Name(page), "目标页");
    AtkStateSet* states = atk_object_ref_state_set(page);
    for (AtkStateType s : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING,
                           ATK_STATE_FOCUSABLE, ATK_STATE_FOCUSED})
        EXPECT_TRUE(atk_state_set_contains_state(states, s)) << atk_state_type_get_name(s);
    g_object_unref(states);
    AtkObject* hidden = gtk_widget_get_accessible(GTK_WIDGET(home->WebBrowser1->View()));
    states = atk_object_ref_state_set(hidden);
    EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_SHOWING));
    EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_FOCUSED));
    g_object_unref(states);
}

}  // namespace e2e
