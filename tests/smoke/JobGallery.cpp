// Shows the job builder with one job in its list and "Rectangle" chosen, as the user sees it before adding
// the job (see GalleryMain.h for the screenshot options). Probes: a field the rectangle does not use stays
// grey, the tool-position box and a used field turn white, the job grid's text.

#include "controls/extended/QxStringGrid.h"
#include "controls/styled/StyCombo.h"
#include "controls/styled/StyEdit.h"
#include "generators/JobWindow.h"
#include "tests/smoke/GalleryMain.h"
#include "tests/support/SourceLanguageFiles.h"

namespace {

// The job builder's description, compiled in once more under this class's name.
class TJobGalleryForm : public TFormJob {
public:
    explicit TJobGalleryForm(TComponent* AOwner) : TFormJob(AOwner) {}
    static const TPublished<TJobGalleryForm> Published;

    void AfterConstruction() override
    {
        TFormJob::AfterConstruction();
        Show();
        ComboBoxJob->SetItemIndex(0);
        ComboBoxJobChange(nullptr);
        btnAddJobToListClick(nullptr);
        ComboBoxJob->SetItemIndex(3);
        ComboBoxJobChange(nullptr);
    }

    std::vector<TGalleryProbe> Probes() const
    {
        auto whole = [this](const TControl* control) { return OnForm(this, control, control->ClientRect()); };
        return {
            {"unused field grey", whole(editRadius), static_cast<TColor>(0xC0C0C0)},
            {"tool position white", whole(ComboBoxToolPosition), clWhite},
            {"used field white", whole(editEndPointX2), clWhite},
            {"job grid text", whole(JobGrid), clWindowText},
        };
    }
};

const TPublished<TJobGalleryForm> TJobGalleryForm::Published;

}  // namespace

int main(int argc, char** argv)
{
    UseSourceLanguageFiles();
    return RunGallery<TJobGalleryForm>(argc, argv, "job_gallery");
}
