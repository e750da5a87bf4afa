#pragma once

#include <QString>

class QLabel;

// The band across the top of a configuration page that names it.
QLabel* makePageHeading(const QString& text);
