#pragma once

#include "base/SettingsTable.h"

// The editor's own values in the profile, read and written one by one where
// they are used (LoadSetting, SaveSetting): the window's layout, the list's
// columns, the recent files, the remembered folders and colours. Each has
// its key and its default here alone, so a stored profile reads the same
// whichever part of the editor asks.
inline constexpr const char* kEditorSection = "Editor";

struct EditorSettings {
    // The record list's column widths in pixels.
    int widthType = 130;
    int widthDuration = 58;
    int widthReference = 260;
    int widthLink = 260;
    int thumbnails = 1;          // non-zero: thumbnails in place of the kind icons
    int undoLimit = 1000;        // steps the edit history keeps
    int autosaveSeconds = 60;    // a recovery copy this long after a change; 0: none
    int lastCustomColor = 0;     // the colour Insert > Custom Colour offers first
    int playDim = 0;             // non-zero: the Player dialog before publishing locally (no dialog edits it)
    std::string previewGeometry; // "left,top,width,height" of the preview window
    std::string pickerColors;    // the colour dialog's current and sixteen custom colours
    std::string webFolder;       // the folder the last web page went into
    int framesPerSecond = 10;    // Export Video's rate
    // The main window's layout: saveState and saveGeometry as base64 text.
    std::string dockState;
    std::string dockGeometry;
    int statusBar = 1;
    // The recent files, the latest first.
    std::string recentFile1;
    std::string recentFile2;
    std::string recentFile3;
    std::string recentFile4;
};

// A column this wide at most, so a damaged profile cannot make one vanish
// off the screen; the undo limit stays bounded whatever the profile says.
inline constexpr int kWidestColumn = 4000;
inline constexpr int kLargestUndoLimit = 100000;
inline constexpr int kLongestAutosaveSeconds = 24 * 60 * 60;

inline constexpr SettingKey<EditorSettings> kEditorKeys[] = {
    {kEditorSection, "WidthType", &EditorSettings::widthType, 0, kWidestColumn},
    {kEditorSection, "WidthDur", &EditorSettings::widthDuration, 0, kWidestColumn},
    {kEditorSection, "WidthRef", &EditorSettings::widthReference, 0, kWidestColumn},
    {kEditorSection, "WidthLink", &EditorSettings::widthLink, 0, kWidestColumn},
    {kEditorSection, "Thumbnails", &EditorSettings::thumbnails},
    {kEditorSection, "UndoLimit", &EditorSettings::undoLimit, 1, kLargestUndoLimit},
    {kEditorSection, "AutosaveSeconds", &EditorSettings::autosaveSeconds, 0, kLongestAutosaveSeconds},
    {kEditorSection, "Color", &EditorSettings::lastCustomColor},
    {kEditorSection, "PlayDim", &EditorSettings::playDim},
    {kEditorSection, "PreviewGeometry", &EditorSettings::previewGeometry},
    {"Settings", "Color", &EditorSettings::pickerColors},
    {"Settings", "WebFolder", &EditorSettings::webFolder},
    {"Video", "FramesPerSecond", &EditorSettings::framesPerSecond},
    {"Dock", "State", &EditorSettings::dockState},
    {"Dock", "Geometry", &EditorSettings::dockGeometry},
    {"Dock", "StatusBar", &EditorSettings::statusBar},
    {"Recent File List", "File1", &EditorSettings::recentFile1},
    {"Recent File List", "File2", &EditorSettings::recentFile2},
    {"Recent File List", "File3", &EditorSettings::recentFile3},
    {"Recent File List", "File4", &EditorSettings::recentFile4},
};

// The recent files' members in list order.
inline constexpr std::string EditorSettings::*kRecentFiles[] = {
    &EditorSettings::recentFile1, &EditorSettings::recentFile2, &EditorSettings::recentFile3,
    &EditorSettings::recentFile4};

// The file dialog keeps, under "Settings", two keys per purpose: the purpose
// itself (file type and folder) and the purpose with "Ref" (the last name).
inline constexpr const char* kFileDialogSection = "Settings";
inline constexpr const char* kFileNameSuffix = "Ref";
namespace FilePurpose {
inline constexpr const char* kGeneric = "File"; // for a purpose with nothing stored yet
inline constexpr const char* kInsertPicture = "InsertPict";
inline constexpr const char* kSourceImage = "SrcImg";
inline constexpr const char* kTargetImage = "TrgImg";
inline constexpr const char* kExport = "ExportFile";
inline constexpr const char* kVideo = "VideoFile";
} // namespace FilePurpose
inline constexpr const char* kFilePurposes[] = {FilePurpose::kGeneric,     FilePurpose::kInsertPicture,
                                                FilePurpose::kSourceImage, FilePurpose::kTargetImage,
                                                FilePurpose::kExport,      FilePurpose::kVideo};
