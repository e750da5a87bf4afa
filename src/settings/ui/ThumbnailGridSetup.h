#pragma once

class DisplayEngine;
class QStackedWidget;
class ThumbnailGrid;

// The configuration window's thumbnail grid: made on top of the data grid in the stack of file
// views, attached to the controller, and kept in step with the settings (sizes, style, caches,
// formats) before every layout.
ThumbnailGrid* createThumbnailGrid(DisplayEngine& engine, QStackedWidget* views);
