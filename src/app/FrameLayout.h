#pragma once

class CCommandTable;
class QMenu;
class QMenuBar;
class QToolBar;

// Where each command appears: the menus top to bottom and the three
// toolbars' buttons in order, from the command table's actions.

// Fills the menu bar. File's recent-file entries are the table's four
// actions; the frame sets their texts.
void BuildMenus(QMenuBar& menuBar, const CCommandTable& commands);

enum class FrameToolbar { Main, Effect, Color };

// Fills a toolbar with its buttons and separators and names it (the name
// keeps its place in the saved layout).
void FillToolbar(QToolBar& toolbar, FrameToolbar which, const CCommandTable& commands);
