#include "platform/gtk/accessible_area.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/accessible.h"
#include "platform/gtk/area_keyboard.h"
#include "platform/user32.h"
#include "platform/utf.h"

namespace {

using user32::AccessibleAction;
using user32::AccessibleItem;
using user32::AccessibleRole;

const char kClientKey[] = "qhf-client-window";
const char kAccessibleKey[] = "qhf-accessible-made";

HWND ClientOf(GtkWidget* area) {
    return static_cast<HWND>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(area), kClientKey)));
}

// The area widget behind the page-tab list, if it has one.
GtkWidget* AreaOf(AtkObject* list) {
    AtkObject* areaAccessible = list ? atk_object_get_parent(list) : nullptr;
    return areaAccessible && GTK_IS_ACCESSIBLE(areaAccessible)
               ? gtk_accessible_get_widget(GTK_ACCESSIBLE(areaAccessible))
               : nullptr;
}

// Where a rectangle of the area widget (window coordinates of the client
// window are the widget's own) is: on the screen, or in the top-level window.
void WidgetExtents(GtkWidget* area, const RECT& r, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    if (r.right <= r.left || r.bottom <= r.top) return;
    gint ox = 0, oy = 0;
    if (coords == ATK_XY_SCREEN) {
        GdkWindow* win = gtk_widget_get_window(area);
        if (!win) return;
        gdk_window_get_origin(win, &ox, &oy);
        GtkAllocation a;
        gtk_widget_get_allocation(area, &a);
        if (!gtk_widget_get_has_window(area)) {
            ox += a.x;
            oy += a.y;
        }
    } else {
        GtkWidget* top = gtk_widget_get_toplevel(area);
        gtk_widget_translate_coordinates(area, top, 0, 0, &ox, &oy);
    }
    *x = ox + r.left;
    *y = oy + r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

// The band: the client window's rows above its client area, across it.
RECT BandOf(GtkWidget* area) {
    const HWND client = ClientOf(area);
    RECT wr{};
    if (!user32::GetWindowRect(client, &wr)) return RECT{};
    return RECT{0, 0, wr.right - wr.left, user32::GetClientRectInWindow(client).top};
}

// ---- One item: a page tab or a push button -------------------------------

struct QhfItem {
    AtkObject parent;
    HWND client;
    guint index;
    guint tabs;            // the page tabs of the list, the set a tab is one of
    AccessibleItem shown;  // what the object last told
};
struct QhfItemClass {
    AtkObjectClass parent_class;
};

GType qhf_item_get_type();
void qhf_item_action_init(AtkActionIface* iface);
void qhf_item_component_init(AtkComponentIface* iface);
G_DEFINE_TYPE_WITH_CODE(QhfItem, qhf_item, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, qhf_item_action_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, qhf_item_component_init))

QhfItem* AsItem(gpointer p) { return G_TYPE_CHECK_INSTANCE_CAST(p, qhf_item_get_type(), QhfItem); }

void qhf_item_init(QhfItem* self) {
    self->client = 0;
    self->index = 0;
    self->tabs = 0;
    new (&self->shown) AccessibleItem();
}

void qhf_item_finalize(GObject* obj) {
    AsItem(obj)->shown.~AccessibleItem();
    G_OBJECT_CLASS(qhf_item_parent_class)->finalize(obj);
}

AtkStateSet* qhf_item_ref_state_set(AtkObject* obj) {
    AtkStateSet* set = ATK_OBJECT_CLASS(qhf_item_parent_class)->ref_state_set(obj);
    const AccessibleItem& item = AsItem(obj)->shown;
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (item.bounds.right > item.bounds.left) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (item.enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (item.role == AccessibleRole::PageTab) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        if (item.selected) atk_state_set_add_state(set, ATK_STATE_SELECTED);
        if (item.focused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    }
    return set;
}

// A page tab's place among the tabs ("3 of 7").
AtkAttributeSet* qhf_item_get_attributes(AtkObject* obj) {
    const QhfItem* self = AsItem(obj);
    if (self->shown.role != AccessibleRole::PageTab) return nullptr;
    AtkAttributeSet* set = nullptr;
    for (const auto& [key, value] : {std::pair{"posinset", self->index + 1}, std::pair{"setsize", self->tabs}}) {
        auto* a = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
        a->name = g_strdup(key);
        a->value = g_strdup_printf("%u", value);
        set = g_slist_append(set, a);
    }
    return set;
}

gint qhf_item_get_index_in_parent(AtkObject* obj) { return static_cast<gint>(AsItem(obj)->index); }

void qhf_item_class_init(QhfItemClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = qhf_item_finalize;
    ATK_OBJECT_CLASS(klass)->ref_state_set = qhf_item_ref_state_set;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = qhf_item_get_index_in_parent;
    ATK_OBJECT_CLASS(klass)->get_attributes = qhf_item_get_attributes;
}

// The action runs at once and answers whether it did what was asked. The
// item is found among the window's items again by what it stands for (they
// may have moved since the objects last followed them); the object is held,
// as closing a page takes it out of its list.
gboolean qhf_item_do_action(AtkAction* action, gint i) {
    QhfItem* self = AsItem(action);
    if (i < 0 || i >= atk_action_get_n_actions(action)) return FALSE;
    const std::vector<AccessibleItem> items = user32::AccessibleItems(self->client);
    size_t at = items.size();
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k].id == self->shown.id) at = k;
    if (at == items.size()) return FALSE;
    g_object_ref(self);
    const bool done =
        user32::PressAccessibleItem(self->client, at, i == 0 ? AccessibleAction::Press : AccessibleAction::Close);
    g_object_unref(self);
    return done ? TRUE : FALSE;
}
// Every item is pressed ("click", the name screen readers know); a page tab
// is closed too.
gint qhf_item_get_n_actions(AtkAction* action) { return AsItem(action)->shown.closable ? 2 : 1; }
const gchar* qhf_item_get_action_name(AtkAction* action, gint i) {
    if (i == 0) return "click";
    return i == 1 && AsItem(action)->shown.closable ? "close" : nullptr;
}
const gchar* qhf_item_get_action_description(AtkAction* action, gint i) {
    const AccessibleItem& item = AsItem(action)->shown;
    if (i == 0) return item.role == AccessibleRole::PageTab ? "显示这个网页" : "按下";
    return i == 1 && item.closable ? "关闭这个网页" : nullptr;
}

void qhf_item_action_init(AtkActionIface* iface) {
    iface->do_action = qhf_item_do_action;
    iface->get_n_actions = qhf_item_get_n_actions;
    iface->get_name = qhf_item_get_action_name;
    iface->get_description = qhf_item_get_action_description;
}

void qhf_item_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    GtkWidget* area = AreaOf(atk_object_get_parent(ATK_OBJECT(component)));
    if (area) WidgetExtents(area, AsItem(component)->shown.bounds, x, y, width, height, coords);
}

void qhf_item_component_init(AtkComponentIface* iface) { iface->get_extents = qhf_item_get_extents; }

// ---- The page-tab list ------------------------------------------------------

// The band's items in two containers, as the toolkit's notebook keeps its
// tabs apart from its buttons: the page-tab list (a screen reader counts a
// tab's place among the list's children, "2 of 7") and the strip's buttons.
struct QhfTabList {
    AtkObject parent;
    GPtrArray* items;      // of QhfItem, owned
    AccessibleRole holds;  // the role of the items it holds
    gint place;            // its index in the area's accessible
};
struct QhfTabListClass {
    AtkObjectClass parent_class;
};

GType qhf_tab_list_get_type();
void qhf_tab_list_selection_init(AtkSelectionIface* iface);
void qhf_tab_list_component_init(AtkComponentIface* iface);
G_DEFINE_TYPE_WITH_CODE(QhfTabList, qhf_tab_list, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, qhf_tab_list_selection_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, qhf_tab_list_component_init))

QhfTabList* AsList(gpointer p) { return G_TYPE_CHECK_INSTANCE_CAST(p, qhf_tab_list_get_type(), QhfTabList); }

// The selection is the active page's tab, as in the toolkit's own notebook:
// selecting a tab presses it.
QhfItem* SelectedItem(QhfTabList* list) {
    for (guint i = 0; i < list->items->len; ++i) {
        QhfItem* item = AsItem(g_ptr_array_index(list->items, i));
        if (item->shown.selected) return item;
    }
    return nullptr;
}
gint qhf_tab_list_get_selection_count(AtkSelection* sel) { return SelectedItem(AsList(sel)) ? 1 : 0; }
AtkObject* qhf_tab_list_ref_selection(AtkSelection* sel, gint i) {
    QhfItem* item = i == 0 ? SelectedItem(AsList(sel)) : nullptr;
    return item ? ATK_OBJECT(g_object_ref(item)) : nullptr;
}
gboolean qhf_tab_list_is_child_selected(AtkSelection* sel, gint i) {
    GPtrArray* items = AsList(sel)->items;
    return i >= 0 && static_cast<guint>(i) < items->len && AsItem(g_ptr_array_index(items, i))->shown.selected;
}
gboolean qhf_tab_list_add_selection(AtkSelection* sel, gint i) {
    GPtrArray* items = AsList(sel)->items;
    if (i < 0 || static_cast<guint>(i) >= items->len) return FALSE;
    QhfItem* item = AsItem(g_ptr_array_index(items, i));
    if (item->shown.role != AccessibleRole::PageTab) return FALSE;
    return atk_action_do_action(ATK_ACTION(item), 0);
}
void qhf_tab_list_selection_init(AtkSelectionIface* iface) {
    iface->get_selection_count = qhf_tab_list_get_selection_count;
    iface->ref_selection = qhf_tab_list_ref_selection;
    iface->is_child_selected = qhf_tab_list_is_child_selected;
    iface->add_selection = qhf_tab_list_add_selection;
}

void qhf_tab_list_init(QhfTabList* self) {
    self->items = g_ptr_array_new_with_free_func(g_object_unref);
    self->holds = AccessibleRole::PageTab;
    self->place = 0;
}

void qhf_tab_list_finalize(GObject* obj) {
    g_ptr_array_unref(AsList(obj)->items);
    G_OBJECT_CLASS(qhf_tab_list_parent_class)->finalize(obj);
}

gint qhf_tab_list_get_n_children(AtkObject* obj) { return static_cast<gint>(AsList(obj)->items->len); }

AtkObject* qhf_tab_list_ref_child(AtkObject* obj, gint i) {
    GPtrArray* items = AsList(obj)->items;
    if (i < 0 || static_cast<guint>(i) >= items->len) return nullptr;
    return ATK_OBJECT(g_object_ref(g_ptr_array_index(items, i)));
}

gint qhf_tab_list_get_index_in_parent(AtkObject* obj) { return AsList(obj)->place; }

// The tab list covers the band; the buttons' container the buttons it holds.
RECT CoveredBy(QhfTabList* list, GtkWidget* area) {
    if (list->holds == AccessibleRole::PageTab) return BandOf(area);
    RECT all{};
    for (guint i = 0; i < list->items->len; ++i) {
        const RECT& r = AsItem(g_ptr_array_index(list->items, i))->shown.bounds;
        if (r.right <= r.left) continue;
        all = all.right > all.left ? RECT{std::min(all.left, r.left), std::min(all.top, r.top),
                                          std::max(all.right, r.right), std::max(all.bottom, r.bottom)}
                                   : r;
    }
    return all;
}

// A list is shown while the widget is drawn and what it covers has room.
AtkStateSet* qhf_tab_list_ref_state_set(AtkObject* obj) {
    AtkStateSet* set = ATK_OBJECT_CLASS(qhf_tab_list_parent_class)->ref_state_set(obj);
    GtkWidget* area = AreaOf(obj);
    if (!area) return set;
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    if (gtk_widget_get_visible(area)) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    const RECT band = CoveredBy(AsList(obj), area);
    if (gtk_widget_is_drawable(area) && band.right > band.left && band.bottom > band.top)
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    return set;
}

void qhf_tab_list_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                              AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    GtkWidget* area = AreaOf(ATK_OBJECT(component));
    if (area && gtk_widget_is_drawable(area))
        WidgetExtents(area, CoveredBy(AsList(component), area), x, y, width, height, coords);
}

void qhf_tab_list_component_init(AtkComponentIface* iface) { iface->get_extents = qhf_tab_list_get_extents; }

void qhf_tab_list_class_init(QhfTabListClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = qhf_tab_list_finalize;
    ATK_OBJECT_CLASS(klass)->get_n_children = qhf_tab_list_get_n_children;
    ATK_OBJECT_CLASS(klass)->ref_child = qhf_tab_list_ref_child;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = qhf_tab_list_get_index_in_parent;
    ATK_OBJECT_CLASS(klass)->ref_state_set = qhf_tab_list_ref_state_set;
}

// ---- The area's accessible: its container's children after the lists ------

void Fill(QhfTabList* list, HWND client);

struct QhfAreaAccessible {
    GtkContainerAccessible parent;
    QhfTabList* list;     // owned: the page tabs
    QhfTabList* buttons;  // owned: the strip's buttons
};
struct QhfAreaAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};

GType qhf_area_accessible_get_type();
G_DEFINE_TYPE(QhfAreaAccessible, qhf_area_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)

QhfAreaAccessible* AsArea(gpointer p) {
    return G_TYPE_CHECK_INSTANCE_CAST(p, qhf_area_accessible_get_type(), QhfAreaAccessible);
}

void qhf_area_accessible_init(QhfAreaAccessible* self) { self->list = self->buttons = nullptr; }

void qhf_area_accessible_finalize(GObject* obj) {
    if (AsArea(obj)->list) g_object_unref(AsArea(obj)->list);
    if (AsArea(obj)->buttons) g_object_unref(AsArea(obj)->buttons);
    G_OBJECT_CLASS(qhf_area_accessible_parent_class)->finalize(obj);
}

gint qhf_area_accessible_get_n_children(AtkObject* obj) {
    return ATK_OBJECT_CLASS(qhf_area_accessible_parent_class)->get_n_children(obj) + 2;
}

AtkObject* qhf_area_accessible_ref_child(AtkObject* obj, gint i) {
    if (i == 0) return ATK_OBJECT(g_object_ref(AsArea(obj)->list));
    if (i == 1) return ATK_OBJECT(g_object_ref(AsArea(obj)->buttons));
    return ATK_OBJECT_CLASS(qhf_area_accessible_parent_class)->ref_child(obj, i - 2);
}

QhfTabList* NewItemList(AtkObject* area, AccessibleRole holds, gint place, AtkRole role, const char* name) {
    auto* list = static_cast<QhfTabList*>(g_object_new(qhf_tab_list_get_type(), nullptr));
    list->holds = holds;
    list->place = place;
    atk_object_set_role(ATK_OBJECT(list), role);
    atk_object_set_name(ATK_OBJECT(list), name);
    atk_object_set_parent(ATK_OBJECT(list), area);
    return list;
}

void qhf_area_accessible_initialize(AtkObject* obj, gpointer data) {
    ATK_OBJECT_CLASS(qhf_area_accessible_parent_class)->initialize(obj, data);
    QhfAreaAccessible* self = AsArea(obj);
    self->list = NewItemList(obj, AccessibleRole::PageTab, 0, ATK_ROLE_PAGE_TAB_LIST, "网页标签");
    self->buttons = NewItemList(obj, AccessibleRole::PushButton, 1, ATK_ROLE_TOOL_BAR, "网页标签按钮");
    atk_object_set_role(obj, ATK_ROLE_PANEL);
    // The pages with their band, a keyboard stop (the band's), named.
    atk_object_set_name(obj, "网页");
    // From now on the widget's changes reach these objects.
    g_object_set_data(G_OBJECT(data), kAccessibleKey, obj);
    Fill(self->list, ClientOf(GTK_WIDGET(data)));
    Fill(self->buttons, ClientOf(GTK_WIDGET(data)));
}

void qhf_area_accessible_class_init(QhfAreaAccessibleClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = qhf_area_accessible_finalize;
    ATK_OBJECT_CLASS(klass)->initialize = qhf_area_accessible_initialize;
    ATK_OBJECT_CLASS(klass)->get_n_children = qhf_area_accessible_get_n_children;
    ATK_OBJECT_CLASS(klass)->ref_child = qhf_area_accessible_ref_child;
}

// ---- The widget -------------------------------------------------------------

struct QhfMdiArea {
    GtkEventBox parent;
};
struct QhfMdiAreaClass {
    GtkEventBoxClass parent_class;
};

GType qhf_mdi_area_get_type();
G_DEFINE_TYPE(QhfMdiArea, qhf_mdi_area, GTK_TYPE_EVENT_BOX)

// The widget takes the keyboard for the band it shows (area_keyboard.cpp).
gboolean qhf_mdi_area_focus(GtkWidget* area, GtkDirectionType direction) {
    return gtkui::MdiAreaFocus(area, ClientOf(area), direction);
}
gboolean qhf_mdi_area_key_press(GtkWidget* area, GdkEventKey* event) {
    if (gtkui::MdiAreaKey(area, ClientOf(area), event)) return TRUE;
    return GTK_WIDGET_CLASS(qhf_mdi_area_parent_class)->key_press_event(area, event);
}

void qhf_mdi_area_init(QhfMdiArea* self) { gtk_widget_set_can_focus(GTK_WIDGET(self), TRUE); }
void qhf_mdi_area_class_init(QhfMdiAreaClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), qhf_area_accessible_get_type());
    GTK_WIDGET_CLASS(klass)->focus = qhf_mdi_area_focus;
    GTK_WIDGET_CLASS(klass)->key_press_event = qhf_mdi_area_key_press;
}

// Brings one item object in line with what the window describes, telling
// assistive technology of each change; true when its selection changed.
bool Update(QhfItem* item, const AccessibleItem& now) {
    const AccessibleItem before = item->shown;
    item->shown = now;
    AtkObject* obj = ATK_OBJECT(item);
    const AtkRole role = now.role == AccessibleRole::PageTab ? ATK_ROLE_PAGE_TAB : ATK_ROLE_PUSH_BUTTON;
    if (atk_object_get_role(obj) != role) atk_object_set_role(obj, role);
    const std::string name = utf::Utf16ToUtf8(now.name);
    const char* old = atk_object_get_name(obj);
    if (!old || name != old) atk_object_set_name(obj, name.c_str());
    if (before.selected != now.selected) atk_object_notify_state_change(obj, ATK_STATE_SELECTED, now.selected);
    if (before.focused != now.focused) {
        atk_object_notify_state_change(obj, ATK_STATE_FOCUSED, now.focused);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        if (now.focused) atk_focus_tracker_notify(obj);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    if (before.enabled != now.enabled) {
        atk_object_notify_state_change(obj, ATK_STATE_ENABLED, now.enabled);
        atk_object_notify_state_change(obj, ATK_STATE_SENSITIVE, now.enabled);
    }
    const bool showing = now.bounds.right > now.bounds.left;
    if ((before.bounds.right > before.bounds.left) != showing)
        atk_object_notify_state_change(obj, ATK_STATE_SHOWING, showing);
    if (before.bounds != now.bounds) g_signal_emit_by_name(obj, "visible-data-changed");
    return before.selected != now.selected;
}

void Renumber(GPtrArray* objects) {
    for (guint i = 0; i < objects->len; ++i) AsItem(g_ptr_array_index(objects, i))->index = i;
}

void Remove(QhfTabList* list, guint at) {
    gpointer gone = g_object_ref(g_ptr_array_index(list->items, at));
    g_ptr_array_remove_index(list->items, at);
    Renumber(list->items);
    g_signal_emit_by_name(list, "children-changed::remove", at, gone);
    atk_object_set_parent(ATK_OBJECT(gone), nullptr);
    g_object_unref(gone);
}

void Insert(QhfTabList* list, guint at, QhfItem* item) {
    g_ptr_array_insert(list->items, static_cast<gint>(at), item);
    Renumber(list->items);
    g_signal_emit_by_name(list, "children-changed::add", at, item);
}

// The list's objects brought in line with the window's items, each object
// staying with the item it stands for (a tab: its page): the objects of
// items that went are removed, an item that moved takes its object to its
// new place, new items get new objects, and each change is told with the
// child it concerns. Then the objects take what their items say now.
void Fill(QhfTabList* list, HWND client) {
    std::vector<AccessibleItem> items = user32::AccessibleItems(client);
    std::erase_if(items, [&](const AccessibleItem& item) { return item.role != list->holds; });
    GPtrArray* objects = list->items;
    auto described = [&](uintptr_t id) {
        for (const AccessibleItem& item : items)
            if (item.id == id) return true;
        return false;
    };
    guint tabs = 0;
    for (const AccessibleItem& item : items) tabs += item.role == AccessibleRole::PageTab ? 1 : 0;
    bool selectionChanged = false;
    for (guint i = objects->len; i-- > 0;)
        if (!described(AsItem(g_ptr_array_index(objects, i))->shown.id)) Remove(list, i);
    for (guint i = 0; i < items.size(); ++i) {
        if (i < objects->len && AsItem(g_ptr_array_index(objects, i))->shown.id == items[i].id) continue;
        QhfItem* item = nullptr;
        for (guint j = i + 1; j < objects->len && !item; ++j) {
            if (AsItem(g_ptr_array_index(objects, j))->shown.id != items[i].id) continue;
            item = AsItem(g_object_ref(g_ptr_array_index(objects, j)));
            Remove(list, j);
        }
        if (!item) {
            item = AsItem(g_object_new(qhf_item_get_type(), nullptr));
            item->client = client;
            item->tabs = tabs;
            // Named and in its states before it is announced.
            selectionChanged |= Update(item, items[i]);
        }
        atk_object_set_parent(ATK_OBJECT(item), ATK_OBJECT(list));
        Insert(list, i, item);
    }
    for (guint i = 0; i < objects->len; ++i) {
        QhfItem* item = AsItem(g_ptr_array_index(objects, i));
        item->tabs = tabs;
        selectionChanged |= Update(item, items[i]);
    }
    if (selectionChanged) g_signal_emit_by_name(list, "selection-changed");
}

}  // namespace

namespace gtkui {

GtkWidget* NewMdiArea(HWND client) {
    GtkWidget* area = GTK_WIDGET(g_object_new(qhf_mdi_area_get_type(), nullptr));
    g_object_set_data(G_OBJECT(area), kClientKey, GUINT_TO_POINTER(client));
    return area;
}

void RefreshAccessibleArea(GtkWidget* area) {
    // Nothing asked for the objects yet: nobody listens, and nothing is described.
    if (!area || !g_object_get_data(G_OBJECT(area), kAccessibleKey)) return;
    AtkObject* accessible = gtk_widget_get_accessible(area);
    if (!accessible || !G_TYPE_CHECK_INSTANCE_TYPE(accessible, qhf_area_accessible_get_type())) return;
    QhfAreaAccessible* self = AsArea(accessible);
    if (self->list) Fill(self->list, ClientOf(area));
    if (self->buttons) Fill(self->buttons, ClientOf(area));
}

}  // namespace gtkui
