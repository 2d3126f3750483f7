// What the plugin and its editor agree on: the state key through which the editor hands the
// plugin the file to write the sound to and follow (empty: the editor is gone), and that
// file's name in the editor's private folder (the window's title shows it).
#pragma once

namespace murmitron::plugin {

inline constexpr char kEditorLinkKey[] = "editor_link";
inline constexpr char kLinkFileName[] = "Plugin sound.mrp";

}  // namespace murmitron::plugin
