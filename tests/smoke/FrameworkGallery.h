#pragma once
// A window with the framework controls as the program's windows use them: the client panel, a group box
// with its caption at the top centre and one at the left top, position and state read-outs, and a page
// control with tabs, and a list box of HTML-subset items. Probes name the pixels that show their looks.

#include "tests/smoke/Gallery.h"

class TZvSimplePanel;
class TZvGroupBox;
class TZvSimpleLabel;
class TZvPageControl;
class TZvScrollBar;
class TZvCustomScrollBoxExt;
class TZvSpeedButton;
class TZvHTMLExtListBox;

class TFrameworkGalleryForm : public TForm {
public:
    explicit TFrameworkGalleryForm(TComponent* AOwner);
    std::vector<TGalleryProbe> Probes() const;

    TZvSimplePanel* Panel1;
    TZvGroupBox* SerialBox;
    TZvGroupBox* AxisBox;
    TZvSimpleLabel* StateLabel;
    TZvSimpleLabel* PosLabel;
    TZvPageControl* Pages;
    TZvScrollBar* Bar;
    TZvCustomScrollBoxExt* ScrollBox;
    TZvSimplePanel* ScrolledPanel;
    TZvHTMLExtListBox* Notes;
    TZvSpeedButton* Latched;
};
