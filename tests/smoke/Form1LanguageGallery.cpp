// Shows the main window switched to a language through its language controller: German, or English with
// ZV_GALLERY_LANGUAGE=en. Two German captions reach beyond their English extents; the probes hold the text
// colour there in German and find none in English. --screenshot <file.png> [--probes <file>] as the other
// galleries.

#include "controls/extended/QxXPButtons.h"
#include "i18n/LanguageController.h"
#include "platform/graphics/Color.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/smoke/Form1Gallery.h"
#include "tests/smoke/GalleryMain.h"

#include <cstdlib>

namespace {

struct TLonger {
    const char* Name;
    const char* English;
    const char* German;
    bool Centred;
};
const TLonger Longer[] = {{"Label7", "Sent", "Gesendet", false}, {"btnSetFeed", "Feed", "Vorschub", true}};

AnsiString Language()
{
    const char* code = std::getenv("ZV_GALLERY_LANGUAGE");
    return code && *code ? code : "de";
}

}  // namespace

int main(int argc, char** argv)
{
    const bool german = Language() == "de";
    TForm1* form = nullptr;
    const auto make = [&form] {
        form = MakeForm1();
        // Showing the window starts it in English; the switch comes after.
        form->Show();
        dynamic_cast<TplsController*>(form->FindComponent("plsController1"))->SetLanguageCode(Language());
        return form;
    };
    const auto probes = [german](const TCustomForm* Form) {
        const auto* form = static_cast<const TForm1*>(Form);
        std::vector<TGalleryProbe> list;
        for (const TLonger& caption : Longer) {
            auto* control = dynamic_cast<TControl*>(form->FindComponent(caption.Name));
            // A button of a disabled group draws its caption in the shadow colour.
            const TColor ink = control->EnabledInTree() ? control->Font()->Color() : ColorToRGB(clBtnShadow);
            list.push_back({AnsiString(caption.German) + " beyond " + caption.English,
                            TextBeyond(form, control, caption.English, caption.German, caption.Centred), ink,
                            german});
        }
        return list;
    };
    const int result = RunGallery(argc, argv, "form1_language_gallery", make, probes);
    // Its settings are saved while the program's statics are still there.
    if (form) form->Free();
    return result;
}
