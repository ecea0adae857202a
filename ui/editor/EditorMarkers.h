#pragma once
// Numbers of the editor's margins, markers and indicators, shared by the
// gutter, the change bar, the bookmarks, the folding and the word marks.

namespace Ui::EditorMarks {

// Margins, left to right; their widths add up to the 61-pixel gutter.
inline constexpr int kBookmarkMargin = 0;
inline constexpr int kLineNumberMargin = 1;
inline constexpr int kChangeBarMargin = 2;
inline constexpr int kSeparatorWhiteMargin = 3;
inline constexpr int kSeparatorLineMargin = 4;
inline constexpr int kFoldMargin = 5;
inline constexpr int kMarginCount = 6;

inline constexpr int kBookmarkWidth = 24;
inline constexpr int kLineNumberMinWidth = 21;
inline constexpr int kChangeBarWidth = 4;
inline constexpr int kSeparatorWhiteWidth = 1;
inline constexpr int kSeparatorLineWidth = 1;
inline constexpr int kFoldWidth = 10;

// Markers 0..9 are the bookmarks 0..9 (marker number = bookmark number).
inline constexpr int kBookmarkCount = 10;
inline constexpr int kBookmarkMask = (1 << kBookmarkCount) - 1;

// The change bar: a line modified since loading, and one modified and saved.
// Folding uses markers 25..31.
inline constexpr int kModifiedMarker = 10;
inline constexpr int kSavedMarker = 11;
inline constexpr int kChangeBarMask = (1 << kModifiedMarker) | (1 << kSavedMarker);

// The occurrences of the word marked with Alt+M.
inline constexpr int kWordMarkIndicator = 16;

} // namespace Ui::EditorMarks
