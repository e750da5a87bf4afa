'''A desktop screen saver that hands out inhibit cookies from 4711 on.

A template for python3-dbusmock; every call is written to its log file.
'''

BUS_NAME = 'org.freedesktop.ScreenSaver'
MAIN_OBJ = '/org/freedesktop/ScreenSaver'
MAIN_IFACE = 'org.freedesktop.ScreenSaver'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.next_cookie = 4711
    mock.AddMethods(MAIN_IFACE, [
        ('Inhibit', 'ss', 'u', 'ret = self.next_cookie; self.next_cookie += 1'),
        ('UnInhibit', 'u', '', ''),
    ])
