// The toolkit's types, declared ahead: the frame's headers name widgets and
// windows without bringing GTK into the code that drives them.
#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkEntry GtkEntry;
typedef struct _GdkEventKey GdkEventKey;
