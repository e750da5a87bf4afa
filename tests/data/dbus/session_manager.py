'''A desktop session manager whose idle inhibition (flag 8) the test switches with SetIdleInhibited.

A template for python3-dbusmock; every call is written to its log file.
'''

BUS_NAME = 'org.gnome.SessionManager'
MAIN_OBJ = '/org/gnome/SessionManager'
MAIN_IFACE = 'org.gnome.SessionManager'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.idle_inhibited = False
    mock.AddMethods(MAIN_IFACE, [
        ('IsInhibited', 'u', 'b', 'ret = bool(args[0] & 8) and self.idle_inhibited'),
        ('SetIdleInhibited', 'b', '', 'self.idle_inhibited = bool(args[0])'),
    ])
