#pragma once
// List files of the containers: a marker (length byte 8 and eight bytes naming the kind), an int32 item
// count, count int32 absolute positions of the item records, then the records.

#include "controls/foundation/ZvItemStore.h"

#include <vector>

// Kind 0 image list, 1 bitmap list, 2 wave list, 3 string list, 4 glyph list, 6 an unknown marker.
Integer ReadListHeader(TStream* Stream, Integer& Count, std::vector<Integer>* Offsets);
// Loads record Index into Item; the header is read first when Offsets is null. Another kind than
// ExpectedKind raises Exception "<Name>: Datei <Name> kann nicht geöffnet werden"; an index, count or offset
// the stream cannot hold raises EReadError.
void LoadListItem(TStream* Stream, const AnsiString& Name, Integer ExpectedKind, const std::vector<Integer>* Offsets,
                  TZvListItem* Item, Integer Index);

// The same on files, opened for reading.
Integer ReadListFileHeader(const AnsiString& FileName, Integer& Count, std::vector<Integer>* Offsets);
void LoadListFileItem(const AnsiString& FileName, Integer ExpectedKind, const std::vector<Integer>* Offsets,
                      TZvListItem* Item, Integer Index);
// Bitmap Index of a bitmap-list file.
void LoadBitmapFromListFile(const AnsiString& FileName, Integer Index, TBitmap* Bitmap);

// The marker a list of Kind 0 to 4 writes.
AnsiString ListFileMarker(Integer Kind);
// "iml", "bmp", "wav", "txt", "*", "bmp" for kinds 0 to 5, with a leading "." when asked.
AnsiString ListFileExtension(Integer Kind, bool WithDot);
