#pragma once

#include "model/RealPixRecord.h"

#include <QString>

#include <string>
#include <vector>

class QAction;
class CMainFrame;
class RecordRows;

// Writes a document holding these records to path, as the program saves it.
void WriteDocument(const std::string& path, const std::vector<CRealPixRecord>& records);

// The frame's action for a command.
QAction* ActionOf(CMainFrame& frame, int command);

// The kinds of the rows (of the window's document), the end mark included.
std::vector<int> RowKinds(const RecordRows& rows);
std::vector<int> RowKinds(CMainFrame& frame);
