/*
 * Handles each file dialog through Run, which first records how the dialog opened and then takes
 * steps from one queue until a step closes it. Steps left over serve the next dialog, so their
 * order spans all dialogs of a test.
 */
#include "tests/support/ScriptedFileDialog.h"

TScriptedFileDialog::TScriptedFileDialog()
    : previous_(SetFileDialogHandler([this](TOpenDialog& Dialog) { return Run(Dialog); }))
{
}

TScriptedFileDialog::~TScriptedFileDialog()
{
    SetFileDialogHandler(previous_);
}

bool TScriptedFileDialog::Run(TOpenDialog& Dialog)
{
    TFileDialogModel& model = Dialog.Model();
    shown_.push_back({Dialog.ShownTitle(), model.Folder(), Dialog.Filter(), Dialog.FilterIndex(), Dialog.Options(),
                      model.ListFolder()});
    while (!steps_.empty()) {
        // Copied and removed before it acts, so that the step stays valid after pop_front and is
        // used once.
        const TStep step = steps_.front();
        steps_.pop_front();
        switch (step.Kind) {
            case TStep::Cancel:
                return false;
            case TStep::FilterIndex:
                Dialog.SetFilterIndex(step.Index);
                break;
            case TStep::Select:
                model.SetSelection(step.Values.front());
                Dialog.SelectionChanged();
                break;
            case TStep::Names:
                if (Dialog.TryAccept(step.Values)) return true;
                break;
        }
    }
    return false;
}
