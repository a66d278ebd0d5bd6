#include "platform/gtk/accessible_area.h"

#include <gtk/gtk-a11y.h>

#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/utf.h"

namespace {

using user32::AccessibleAction;
using user32::AccessibleItem;
using user32::AccessibleRole;

// ---- One item: a page tab or a push button -------------------------------

struct QhfItem {
    AtkObject parent;
    HWND client;
    guint index;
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
        if (item.selected) atk_state_set_add_state(set, ATK_STATE_SELECTED);
    }
    return set;
}

gint qhf_item_get_index_in_parent(AtkObject* obj) { return static_cast<gint>(AsItem(obj)->index); }

void qhf_item_class_init(QhfItemClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = qhf_item_finalize;
    ATK_OBJECT_CLASS(klass)->ref_state_set = qhf_item_ref_state_set;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = qhf_item_get_index_in_parent;
}

// An action runs from the main loop, not inside the caller's request: it may
// close the page and take this object with it.
gboolean qhf_item_do_action(AtkAction* action, gint i) {
    QhfItem* self = AsItem(action);
    if (i < 0 || i >= atk_action_get_n_actions(action) || !self->shown.enabled) return FALSE;
    struct Act {
        HWND client;
        size_t index;
        user32::AccessibleAction action;
    };
    auto* act = new Act{self->client, self->index, i == 0 ? AccessibleAction::Press : AccessibleAction::Close};
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        +[](gpointer p) -> gboolean {
            const auto* act = static_cast<Act*>(p);
            user32::PressAccessibleItem(act->client, act->index, act->action);
            return G_SOURCE_REMOVE;
        },
        act, +[](gpointer p) { delete static_cast<Act*>(p); });
    return TRUE;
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

// The item's place: window coordinates of the client window are the area
// widget's own.
void qhf_item_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    QhfItem* self = AsItem(component);
    AtkObject* list = atk_object_get_parent(ATK_OBJECT(self));
    AtkObject* areaAccessible = list ? atk_object_get_parent(list) : nullptr;
    GtkWidget* area = areaAccessible ? gtk_accessible_get_widget(GTK_ACCESSIBLE(areaAccessible)) : nullptr;
    const RECT& b = self->shown.bounds;
    if (!area || b.right <= b.left) return;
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
    *x = ox + b.left;
    *y = oy + b.top;
    *width = b.right - b.left;
    *height = b.bottom - b.top;
}

void qhf_item_component_init(AtkComponentIface* iface) { iface->get_extents = qhf_item_get_extents; }

// ---- The page-tab list ------------------------------------------------------

struct QhfTabList {
    AtkObject parent;
    GPtrArray* items;  // of QhfItem, owned
};
struct QhfTabListClass {
    AtkObjectClass parent_class;
};

GType qhf_tab_list_get_type();
void qhf_tab_list_selection_init(AtkSelectionIface* iface);
G_DEFINE_TYPE_WITH_CODE(QhfTabList, qhf_tab_list, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, qhf_tab_list_selection_init))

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

void qhf_tab_list_init(QhfTabList* self) { self->items = g_ptr_array_new_with_free_func(g_object_unref); }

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

gint qhf_tab_list_get_index_in_parent(AtkObject*) { return 0; }

void qhf_tab_list_class_init(QhfTabListClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = qhf_tab_list_finalize;
    ATK_OBJECT_CLASS(klass)->get_n_children = qhf_tab_list_get_n_children;
    ATK_OBJECT_CLASS(klass)->ref_child = qhf_tab_list_ref_child;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = qhf_tab_list_get_index_in_parent;
}

// ---- The area's accessible: its container's children after the list -------

const char kClientKey[] = "qhf-client-window";
const char kAccessibleKey[] = "qhf-accessible-made";
void Fill(QhfTabList* list, HWND client);

struct QhfAreaAccessible {
    GtkContainerAccessible parent;
    QhfTabList* list;  // owned
};
struct QhfAreaAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};

GType qhf_area_accessible_get_type();
G_DEFINE_TYPE(QhfAreaAccessible, qhf_area_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)

QhfAreaAccessible* AsArea(gpointer p) {
    return G_TYPE_CHECK_INSTANCE_CAST(p, qhf_area_accessible_get_type(), QhfAreaAccessible);
}

void qhf_area_accessible_init(QhfAreaAccessible* self) { self->list = nullptr; }

void qhf_area_accessible_finalize(GObject* obj) {
    if (AsArea(obj)->list) g_object_unref(AsArea(obj)->list);
    G_OBJECT_CLASS(qhf_area_accessible_parent_class)->finalize(obj);
}

gint qhf_area_accessible_get_n_children(AtkObject* obj) {
    return ATK_OBJECT_CLASS(qhf_area_accessible_parent_class)->get_n_children(obj) + 1;
}

AtkObject* qhf_area_accessible_ref_child(AtkObject* obj, gint i) {
    if (i == 0) return ATK_OBJECT(g_object_ref(AsArea(obj)->list));
    return ATK_OBJECT_CLASS(qhf_area_accessible_parent_class)->ref_child(obj, i - 1);
}

void qhf_area_accessible_initialize(AtkObject* obj, gpointer data) {
    ATK_OBJECT_CLASS(qhf_area_accessible_parent_class)->initialize(obj, data);
    QhfAreaAccessible* self = AsArea(obj);
    self->list = static_cast<QhfTabList*>(g_object_new(qhf_tab_list_get_type(), nullptr));
    atk_object_set_role(ATK_OBJECT(self->list), ATK_ROLE_PAGE_TAB_LIST);
    atk_object_set_name(ATK_OBJECT(self->list), "网页标签");
    atk_object_set_parent(ATK_OBJECT(self->list), obj);
    atk_object_set_role(obj, ATK_ROLE_PANEL);
    // From now on the widget's changes reach these objects.
    g_object_set_data(G_OBJECT(data), kAccessibleKey, obj);
    Fill(self->list, static_cast<HWND>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(data), kClientKey))));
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

void qhf_mdi_area_init(QhfMdiArea*) {}
void qhf_mdi_area_class_init(QhfMdiAreaClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), qhf_area_accessible_get_type());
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

// The list's objects brought in line with the window's items: objects that
// went are removed, the others updated, new ones added, each change told.
void Fill(QhfTabList* list, HWND client) {
    const std::vector<AccessibleItem> items = user32::AccessibleItems(client);
    GPtrArray* objects = list->items;
    while (objects->len > items.size()) {
        const guint last = objects->len - 1;
        gpointer gone = g_object_ref(g_ptr_array_index(objects, last));
        g_ptr_array_remove_index(objects, last);
        g_signal_emit_by_name(list, "children-changed::remove", last, gone);
        atk_object_set_parent(ATK_OBJECT(gone), nullptr);
        g_object_unref(gone);
    }
    bool selectionChanged = false;
    for (guint i = 0; i < objects->len; ++i)
        selectionChanged |= Update(AsItem(g_ptr_array_index(objects, i)), items[i]);
    for (size_t i = objects->len; i < items.size(); ++i) {
        QhfItem* item = AsItem(g_object_new(qhf_item_get_type(), nullptr));
        item->client = client;
        item->index = static_cast<guint>(i);
        atk_object_set_parent(ATK_OBJECT(item), ATK_OBJECT(list));
        selectionChanged |= Update(item, items[i]);
        g_ptr_array_add(objects, item);
        g_signal_emit_by_name(list, "children-changed::add", static_cast<guint>(i), item);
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
    if (QhfTabList* list = AsArea(accessible)->list)
        Fill(list, static_cast<HWND>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(area), kClientKey))));
}

}  // namespace gtkui
