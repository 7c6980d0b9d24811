/* A desktop notification service for the tests, on the session bus the test starts: it owns
   org.freedesktop.Notifications, writes each notification it is given to the file named by its
   first argument (summary, body, then the actions' keys and labels, one a line), and answers it
   as a user would: the action named by its second argument is invoked, then the notification
   is closed. It says it is ready by creating the file named by its third argument. */
#include <gio/gio.h>
#include <stdio.h>

/* Both point into argv, which lasts as long as the process. main sets them before the object is
   registered, so the callbacks can use them without a check. */
static const char *record_path, *answer;
static GDBusConnection *bus;

static const char introspection[] =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "</interface></node>";

/* Runs from the main loop once per notification. The id travels inside the pointer value itself,
   so there is nothing to free. */
static gboolean Answer(gpointer data) {
  guint id = GPOINTER_TO_UINT(data);
  /* The action goes out before the closing signal, because a client that stops listening once its
     notification is closed would miss it. The NULL destination broadcasts the signal. */
  g_dbus_connection_emit_signal(bus, NULL, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                "ActionInvoked", g_variant_new("(us)", id, answer), NULL);
  g_dbus_connection_emit_signal(bus, NULL, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                "NotificationClosed", g_variant_new("(uu)", id, 2u), NULL);
  g_dbus_connection_flush_sync(bus, NULL, NULL);
  return G_SOURCE_REMOVE;
}

static void Call(GDBusConnection *connection, const gchar *sender, const gchar *path, const gchar *interface,
                 const gchar *method, GVariant *parameters, GDBusMethodInvocation *invocation, gpointer data) {
  /* Incremented before use, so the first id is 1 and the reserved value 0 is not the first one
     handed out. */
  static guint next = 0;
  if (g_strcmp0(method, "GetCapabilities") == 0) {
    const gchar *caps[] = {"actions", "body", NULL};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (g_strcmp0(method, "GetServerInformation") == 0) {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "tests", "1", "1.2"));
  } else if (g_strcmp0(method, "Notify") == 0) {
    const gchar *app, *icon, *summary, *body;
    guint replaces;
    GVariantIter *actions;
    /* The & strings are borrowed from parameters and must not be freed, while the iterator is
       allocated and freed below. The NULLs skip the hints and the timeout. */
    g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, NULL, NULL);
    char temp[4096];
    /* The record is written under another name and renamed when complete, so a test polling for
       record_path cannot read half of it. */
    snprintf(temp, sizeof temp, "%s.tmp", record_path);
    FILE *out = fopen(temp, "w");
    if (out) {
      fprintf(out, "%s\n%s\n", summary, body);
      const gchar *action;
      while (g_variant_iter_next(actions, "&s", &action)) fprintf(out, "%s\n", action);
      fclose(out);
      rename(temp, record_path);
    }
    g_variant_iter_free(actions);
    guint id = ++next;
    /* The reply precedes the timer, since the client must know the id before signals carrying it
       arrive. */
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    g_timeout_add(200, Answer, GUINT_TO_POINTER(id));
  } else {
    g_dbus_method_invocation_return_value(invocation, NULL);
  }
}

static const GDBusInterfaceVTable vtable = {Call, NULL, NULL, {0}};

/* The ready path arrives as user data. By the time the name is owned the object is already
   registered, so whoever sees this file can send a notification at once. */
static void Acquired(GDBusConnection *connection, const gchar *name, gpointer ready) {
  FILE *f = fopen((const char *)ready, "w");
  if (f) fclose(f);
}

int main(int argc, char **argv) {
  if (argc != 4) return 2;
  record_path = argv[1];
  answer = argv[2];
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, NULL);
  if (bus == NULL) return 1;
  GDBusNodeInfo *info = g_dbus_node_info_new_for_xml(introspection, NULL);
  /* Registered before the name is requested, so no call addressed to the name can find the object
     absent. */
  g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, NULL, NULL,
                                    NULL);
  g_bus_own_name_on_connection(bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, Acquired, NULL,
                               argv[3], NULL);
  /* Nothing quits this loop; the process runs until a signal ends it. */
  g_main_loop_run(g_main_loop_new(NULL, FALSE));
  return 0;
}
