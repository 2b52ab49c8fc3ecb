// Published properties of the control tree and the forms, for the form descriptions and the property
// storage; the classes are registered by name with them.

#include "platform/graphics/ImageList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"

namespace {

// One table serves both directions, CursorToIdent from number to name and IdentToCursor from name
// to number, so an entry added here works for reading and writing alike. The names are the texts
// that stand for cursors in form descriptions, so changing one breaks descriptions that already
// use it.
const TIdentMapEntry cursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// Describes a value that is not itself a control: TControl publishes it as its Constraints
// property. A Default call belongs to the Property call just before it, here and in the tables
// below, so keep the two together when adding or moving lines.
const TPublished<TSizeConstraints> sizeConstraints = TPublished<TSizeConstraints>()
                                                         .Property("MaxHeight", &TSizeConstraints::MaxHeight)
                                                         .Default(0)
                                                         .Property("MaxWidth", &TSizeConstraints::MaxWidth)
                                                         .Default(0)
                                                         .Property("MinHeight", &TSizeConstraints::MinHeight)
                                                         .Default(0)
                                                         .Property("MinWidth", &TSizeConstraints::MinWidth)
                                                         .Default(0);

// Color, Font, ShowHint and BiDiMode can come from the parent, so their Stored tests hold only
// while the matching Parent flag is off; an inherited colour is then not saved as the control's
// own. Color and the two cursors name a Type, because the conversion between names such as crDrag
// and numbers hangs on the type information. A Default describes a value and does not set it on a
// control, so it has to agree with what a new control holds. The events are given by a member
// pointer alone, without a setter.
const TPublished<TControl> control =
    TPublished<TControl>()
        .Property("Left", &TControl::Left, &TControl::SetLeft)
        .Property("Top", &TControl::Top, &TControl::SetTop)
        .Property("Width", &TControl::Width, &TControl::SetWidth)
        .Property("Height", &TControl::Height, &TControl::SetHeight)
        .Property("Align", &TControl::Align, &TControl::SetAlign)
        .Default(alNone)
        .Property("Anchors", &TControl::Anchors, &TControl::SetAnchors)
        .Default(TAnchors{akLeft, akTop})
        .Property("Constraints", &TControl::Constraints, &TControl::SetConstraints)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption)
        .Property("Color", &TControl::Color, &TControl::SetColor)
        .Type(TypeInfoTColor())
        .Default(clWindow)
        .Stored([](TControl& c) { return !c.ParentColor(); })
        .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
        .Default(true)
        .Property("Font", &TControl::Font, &TControl::SetFont)
        .Stored([](TControl& c) { return !c.ParentFont(); })
        .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
        .Default(true)
        .Property("Cursor", &TControl::Cursor, &TControl::SetCursor)
        .Type(TypeInfoTCursor())
        .Default(crDefault)
        .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled)
        .Default(true)
        .Property("Hint", &TControl::Hint, &TControl::SetHint)
        .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
        .Stored([](TControl& c) { return !c.ParentShowHint(); })
        .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
        .Default(true)
        .Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Property("Visible", &TControl::Visible, &TControl::SetVisible)
        .Default(true)
        .Property("OnClick", &TControl::OnClick)
        .Property("OnDblClick", &TControl::OnDblClick)
        .Property("OnMouseDown", &TControl::OnMouseDown)
        .Property("OnMouseMove", &TControl::OnMouseMove)
        .Property("OnMouseUp", &TControl::OnMouseUp)
        .Property("OnMouseWheel", &TControl::OnMouseWheel)
        .Property("OnMouseWheelDown", &TControl::OnMouseWheelDown)
        .Property("OnMouseWheelUp", &TControl::OnMouseWheelUp)
        .Property("OnMouseEnter", &TControl::OnMouseEnter)
        .Property("OnMouseLeave", &TControl::OnMouseLeave)
        .Property("OnResize", &TControl::OnResize)
        .Property("Action", &TControl::Action, &TControl::SetAction)
        .Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode)
        .Default(bdLeftToRight)
        .Stored([](TControl& c) { return !c.ParentBiDiMode(); })
        .Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode)
        .Default(true)
        .Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
        .Type(TypeInfoTCursor())
        .Default(crDrag)
        .Property("DragKind", &TControl::DragKind, &TControl::SetDragKind)
        .Default(dkDrag)
        .Property("DragMode", &TControl::DragMode, &TControl::SetDragMode)
        .Default(dmManual)
        .Property("OnCanResize", &TControl::OnCanResize)
        .Property("OnConstrainedResize", &TControl::OnConstrainedResize)
        .Property("OnContextPopup", &TControl::OnContextPopup)
        .Property("OnDragDrop", &TControl::OnDragDrop)
        .Property("OnDragOver", &TControl::OnDragOver)
        .Property("OnEndDock", &TControl::OnEndDock)
        .Property("OnEndDrag", &TControl::OnEndDrag)
        .Property("OnStartDock", &TControl::OnStartDock)
        .Property("OnStartDrag", &TControl::OnStartDrag);

// Adds the keyboard, focus and docking properties of windowed controls to those of TControl. Ctl3D
// follows the same rule as Color: it is stored only while ParentCtl3D is off. The Default of
// TabOrder is -1 because 0 is a real place, the first in the tab order. ParentBackground has
// neither a Default nor a Stored test.
const TPublished<TWinControl> winControl =
    TPublished<TWinControl>()
        .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
        .Default(false)
        .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Default(-1)
        .Property("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth)
        .Default(0)
        .Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
        .Stored([](TWinControl& c) { return !c.ParentCtl3D(); })
        .Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D)
        .Default(true)
        .Property("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered)
        .Default(false)
        .Property("ParentBackground", &TWinControl::ParentBackground, &TWinControl::SetParentBackground)
        .Property("OnEnter", &TWinControl::OnEnter)
        .Property("OnExit", &TWinControl::OnExit)
        .Property("OnKeyDown", &TWinControl::OnKeyDown)
        .Property("OnKeyPress", &TWinControl::OnKeyPress)
        .Property("OnKeyUp", &TWinControl::OnKeyUp)
        .Property("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite)
        .Default(false)
        .Property("UseDockManager", &TWinControl::UseDockManager, &TWinControl::SetUseDockManager)
        .Default(false)
        .Property("OnDockDrop", &TWinControl::OnDockDrop)
        .Property("OnDockOver", &TWinControl::OnDockOver)
        .Property("OnGetSiteInfo", &TWinControl::OnGetSiteInfo)
        .Property("OnUnDock", &TWinControl::OnUnDock);

// Adds no properties; the object is there for its construction, which registers the class by name.
// It looks unused because nothing in this file refers to it, but removing it would drop the
// registration.
const TPublished<TGraphicControl> graphicControl;
// Objects in one file are constructed from top to bottom, so a base class such as TWinControl is
// described before the classes derived from it. Keep that order when adding a class.
const TPublished<TCustomControl> customControl;
const TPublished<THintWindow> hintWindow;

// Color, Visible and ParentFont repeat names that TControl publishes, because a form has other
// defaults: clBtnFace instead of clWindow, and false instead of true for the other two. The
// repeated Color has no Stored test of its own. ClientWidth and ClientHeight are marked
// Stored(false): they can still be set by name, but they are not written out, since the inherited
// Width and Height already record the size.
const TPublished<TCustomForm> customForm =
    TPublished<TCustomForm>()
        .Property("Color", &TCustomForm::Color, &TCustomForm::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible)
        .Default(false)
        .Property("ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont)
        .Default(false)
        .Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
        .Stored(false)
        .Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
        .Stored(false)
        .Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
        .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
        .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
        .Default(bsSizeable)
        .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
        .Default(fsNormal)
        .Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)
        .Default(false)
        .Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
        .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition)
        .Default(poDesigned)
        .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
        .Default(wsNormal)
        .Property("OnActivate", &TCustomForm::OnActivate)
        .Property("OnClose", &TCustomForm::OnClose)
        .Property("OnCloseQuery", &TCustomForm::OnCloseQuery)
        .Property("OnCreate", &TCustomForm::OnCreate)
        .Property("OnDeactivate", &TCustomForm::OnDeactivate)
        .Property("OnDestroy", &TCustomForm::OnDestroy)
        .Property("OnHide", &TCustomForm::OnHide)
        .Property("OnPaint", &TCustomForm::OnPaint)
        .Property("OnShow", &TCustomForm::OnShow);

// Registers the name TForm without properties of its own; the form properties are described on
// TCustomForm above.
const TPublished<TForm> form;

// This OnExecute is the only event in these tables given with a setter, so assigning it by name
// goes through SetOnExecute instead of straight to a member.
const TPublished<TBasicAction> basicAction = TPublished<TBasicAction>()
                                                 .Property("OnExecute", &TBasicAction::OnExecute, &TBasicAction::SetOnExecute)
                                                 .Property("OnUpdate", &TBasicAction::OnUpdate);
// Category has neither a Default nor a Stored test.
const TPublished<TContainedAction> containedAction =
    TPublished<TContainedAction>().Property("Category", &TContainedAction::Category, &TContainedAction::SetCategory);
// Caption, Enabled, Hint and Visible use the same names as in TControl, but they belong to the
// action, which a control refers to through its own Action property. ImageIndex has -1 as its
// Default because 0 is a valid index, the first image of a list.
const TPublished<TCustomAction> customAction =
    TPublished<TCustomAction>()
        .Property("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption)
        .Property("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked)
        .Default(false)
        .Property("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled)
        .Default(true)
        .Property("Hint", &TCustomAction::Hint, &TCustomAction::SetHint)
        .Property("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex)
        .Default(-1)
        .Property("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible)
        .Default(true);
const TPublished<TAction> action;
// OnExecute and OnUpdate here are members of the list and separate from the events of the same
// names on TBasicAction, so setting one pair leaves the other alone.
const TPublished<TCustomActionList> customActionList =
    TPublished<TCustomActionList>()
        .Property("Images", &TCustomActionList::Images, &TCustomActionList::SetImages)
        .Property("OnExecute", &TCustomActionList::OnExecute)
        .Property("OnUpdate", &TCustomActionList::OnUpdate);
// Present for the class name alone, as with action above.
const TPublished<TActionList> actionList;

}  // namespace

bool CursorToIdent(Integer Cursor, AnsiString& Ident)
{
    // The result is false for a number that is not in the table, and the caller then has only the
    // number to go on.
    return IntToIdent(Cursor, Ident, cursorNames);
}

bool IdentToCursor(const AnsiString& Ident, Integer& Cursor)
{
    // The text must be one of the table's names: "crHelp" succeeds, while digits such as "5" give
    // false, so numbers need handling elsewhere.
    return IdentToInt(Ident, Cursor, cursorNames);
}

// Gives Cursor and DragCursor a type of their own although they are described as small integers
// underneath. Registering the name converters on the SmallInt information itself would tie cursor
// names to other SmallInt properties too, so an alias with its own name and address is made.
PTypeInfo TypeInfoTCursor()
{
    // Local to the function, so it is built on the first call, even when that call comes from a
    // static initialiser such as the control table above. Callers get the address of this one
    // object every time, and the converters are registered under that same address, so do not
    // return a copy.
    static const TTypeInfo info = AliasTypeInfo(TypeInfo<SmallInt>(), "TCursor");
    // The comma expression makes the registration part of initialising a static, so it runs once,
    // on the first call, and leaves true as the value to store. It must come after info, whose
    // address it passes on. The variable is not read, hence the attribute.
    [[maybe_unused]] static const bool registered = (RegisterIntegerConsts(&info, IdentToCursor, CursorToIdent), true);
    return &info;
}
