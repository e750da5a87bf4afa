'''Plasma's shell, which runs the desktop scripts it is sent.

A template for python3-dbusmock; every call is written to its log file.
'''

BUS_NAME = 'org.kde.plasmashell'
MAIN_OBJ = '/PlasmaShell'
MAIN_IFACE = 'org.kde.PlasmaShell'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('evaluateScript', 's', 's', 'ret = ""'),
    ])
