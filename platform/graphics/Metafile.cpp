/*
 * Keeps a metafile as its original bytes plus the layout read from them, and plays the bytes
 * whenever it is drawn. Loading reads the layout first and only then replaces the bytes, layout
 * and size together; saving writes the bytes back unchanged.
 */
#include "platform/graphics/Metafile.h"

#include "platform/graphics/MetafilePlayer.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/StreamBytes.h"
#include "platform/rtl/Streams.h"

namespace {

// The comma expression runs both registrations during static initialisation; the bool only gives
// them a place to run.
const bool registered = (TPicture::RegisterFileFormat("emf", "Enhanced Metafiles", ClassOf<TMetafile>(),
                                                      metafile::IsMetafile),
                         TPicture::RegisterFileFormat("wmf", "Metafiles", ClassOf<TMetafile>(), metafile::IsMetafile),
                         true);

}  // namespace

void TMetafile::SetWidth(Integer value)
{
    if (value == width_) return;
    // Only the reported size changes; bytes_ and layout_ keep what was loaded.
    width_ = value;
    Changed(this);
}

void TMetafile::SetHeight(Integer value)
{
    if (value == height_) return;
    height_ = value;
    Changed(this);
}

void TMetafile::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* metafile = dynamic_cast<TMetafile*>(Source);
    // A null Source passes this test and empties the image below.
    if (Source && !metafile) return TGraphic::Assign(Source);
    bytes_ = metafile ? metafile->bytes_ : std::vector<Byte>{};
    layout_ = metafile ? metafile->layout_ : metafile::TLayout{};
    width_ = metafile ? metafile->width_ : 0;
    height_ = metafile ? metafile->height_ : 0;
    Changed(this);
}

void TMetafile::LoadFromStream(TStream* Stream)
{
    const Int64 start = Stream->Position();
    std::vector<Byte> bytes = ReadToEnd(*Stream);
    metafile::TLayout layout;
    try {
        layout = metafile::ReadLayout(bytes);
    } catch (...) {
        // The whole rest of the stream has been read by now, so a failed load rewinds it.
        Stream->Seek(start, soBeginning);
        throw;
    }
    bytes.resize(layout.Length);
    // Leaves the stream just past the metafile: from start 100 with Length 300 it ends at 400,
    // where any following data begins.
    Stream->Seek(start + static_cast<Int64>(layout.Length), soBeginning);
    bytes_ = std::move(bytes);
    layout_ = std::move(layout);
    width_ = layout_.Width;
    height_ = layout_.Height;
    Changed(this);
}

void TMetafile::SaveToStream(TStream* Stream)
{
    if (!bytes_.empty()) Stream->WriteBuffer(bytes_.data(), static_cast<Int64>(bytes_.size()));
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (!bytes_.empty()) metafile::Play(bytes_, layout_, *ACanvas, Rect);
}
