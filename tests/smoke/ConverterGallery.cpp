// Shows the converter window in plotter mode with a plotter file and its program, as the user sees it after
// Process (see GalleryMain.h for the screenshot options). Probes: the texts of both memos, the scale field
// that only the plotter mode shows, and the drill mode's tool-change box left out.

#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/styled/StySpin.h"
#include "generators/ConverterWindow.h"
#include "generators/PlotterConverter.h"
#include "generators/HandOverFile.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "tests/smoke/GalleryMain.h"
#include "tests/support/SourceLanguageFiles.h"

namespace {

const char* const PlotterInput = "IN;\nPU0,0;\nPD;\nPA400,400;\nPR40,-40;\nPU;\nPA-40,120;\n";

// The converter window's description, compiled in once more under this class's name.
class TConverterGalleryForm : public TFormExcellon {
public:
    explicit TConverterGalleryForm(TComponent* AOwner) : TFormExcellon(AOwner) {}
    static const TPublished<TConverterGalleryForm> Published;

    void AfterConstruction() override
    {
        TFormExcellon::AfterConstruction();
        Prepare(cmPlotter);
        Memo1->Lines()->SetText(PlotterInput);
        LabelLinesIn->SetCaption(LinesCaption(Memo1->Lines()->Count()));
        TPlotterSettings settings;
        settings.Format = FormatSettings();
        const TConversion program = ConvertPlotterFile(PlotterInput, settings);
        Memo2->SetText(HandOverText(program.Lines));
        LabelLinesOut->SetCaption(LinesCaption(Memo2->Lines()->Count()));
        Show();
    }

    std::vector<TGalleryProbe> Probes() const
    {
        auto whole = [this](const TControl* control) { return OnForm(this, control, control->ClientRect()); };
        return {
            {"input text", whole(Memo1), clWindowText},
            {"program text", whole(Memo2), clWindowText},
            {"scale field", whole(editHPGLSkalFact), clWindow},
            {"scale label", whole(LabelHPGLSkalFact), clWindowText},
            {"laser switch caption", whole(checkBoxLaserCut), clWindowText},
        };
    }
};

const TPublished<TConverterGalleryForm> TConverterGalleryForm::Published;

}  // namespace

int main(int argc, char** argv)
{
    UseSourceLanguageFiles();
    return RunGallery<TConverterGalleryForm>(argc, argv, "converter_gallery");
}
