#include "tests/i18n/StandIns.h"

namespace {

const TPublished<TStandInColumn> column = TPublished<TStandInColumn>().Property("Caption", &TStandInColumn::Caption);
const TPublished<TStandInTitle> title =
    TPublished<TStandInTitle>().Property("Caption", &TStandInTitle::Caption).Property("Name", &TStandInTitle::Name);
// Columns is published with a setter, which hands the value to Assign; Title has a getter alone,
// so its texts are reached through the object it returns.
const TPublished<TStandInGrid> grid = TPublished<TStandInGrid>()
                                          .Property("Columns", &TStandInGrid::Columns, &TStandInGrid::SetColumns)
                                          .Property("Title", &TStandInGrid::Title);
const TPublished<TStandInStorage> storage = TPublished<TStandInStorage>()
                                                .Property("FileName", &TStandInStorage::FileName)
                                                .Property("Enabled", &TStandInStorage::Enabled);
const TPublished<TStandInForm> form = TPublished<TStandInForm>().Method("ButtonClick", &TStandInForm::ButtonClick);
const TPublished<TStandInDialog> dialog;

}  // namespace

TStandInGrid::TStandInGrid(TComponent* AOwner) : TComponent(AOwner), columns_(this, ClassOf<TStandInColumn>()) {}
