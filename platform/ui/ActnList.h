#pragma once
// Actions: a command with a caption, an enabled and a checked state, a hint, a visibility and an image,
// run by OnExecute and brought up to date by OnUpdate while the program is idle. Controls follow an
// action through an action link (TControl::SetAction); an action list groups actions and lends them its
// image list.

#include "platform/classes/Component.h"
#include "platform/ui/ControlTypes.h"

#include <vector>

class TActionLink;
class TCustomActionList;
class TBitmap;
class TCustomImageList;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;

    // OnExecute (after the list's OnExecute left it unhandled); false when nothing ran.
    virtual bool Execute();
    // OnUpdate (after the list's OnUpdate left it unhandled); false when nothing ran.
    virtual bool Update();

    const TNotifyEvent& OnExecute() const { return onExecute_; }
    void SetOnExecute(const TNotifyEvent& Value);
    TNotifyEvent OnUpdate;

protected:
    friend class TActionLink;
    // Runs Apply on every link to this action.
    template <class F>
    void ForEachLink(F Apply)
    {
        const std::vector<TActionLink*> links = links_;
        for (TActionLink* link : links) Apply(*link);
    }

private:
    std::vector<TActionLink*> links_;
    TNotifyEvent onExecute_;
};

// An action that lies in an action list.
class TContainedAction : public TBasicAction {
public:
    using TBasicAction::TBasicAction;
    ~TContainedAction() override;
    TCustomActionList* ActionList() const { return actionList_; }
    void SetActionList(TCustomActionList* Value);
    const AnsiString& Category() const { return category_; }
    void SetCategory(const AnsiString& Value) { category_ = Value; }
    // Index in the action list; -1 outside one.
    Integer Index() const;

    bool Execute() override;
    bool Update() override;

private:
    TCustomActionList* actionList_ = nullptr;
    AnsiString category_;
};

class TCustomAction : public TContainedAction {
public:
    using TContainedAction::TContainedAction;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // An image of the action list's Images; -1 for none.
    Integer ImageIndex() const { return imageIndex_; }
    void SetImageIndex(Integer Value);

private:
    // Stores a new value: the links take it first, then hear that the action changed.
    template <class T, class V>
    void ChangeProperty(T& Field, const T& Value, void (TActionLink::*Tell)(V));

    AnsiString caption_;
    bool enabled_ = true;
    bool checked_ = false;
    AnsiString hint_;
    bool visible_ = true;
    Integer imageIndex_ = -1;
};

class TAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
};

using TActionEvent = TDelegate<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
public:
    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomActionList() override;

    Integer ActionCount() const { return static_cast<Integer>(actions_.size()); }
    TContainedAction* Actions(Integer Index) const;
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);

    // The list's own events come before the action's; Handled stops the action's.
    TActionEvent OnExecute;
    TActionEvent OnUpdate;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> actions_;
    TCustomImageList* images_ = nullptr;
};

class TActionList : public TCustomActionList {
public:
    using TCustomActionList::TCustomActionList;
};

// Ties a client to an action: the action calls the setters when its properties change; a client takes
// what is linked. OnChange tells the client that the action changed.
class TActionLink : public TObject {
public:
    TActionLink() = default;
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;
    ~TActionLink() override;

    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* Value);
    // Runs the action; false without one or when nothing ran.
    virtual bool Execute();
    virtual bool Update();

    virtual bool IsCaptionLinked() const { return true; }
    virtual bool IsEnabledLinked() const { return true; }
    virtual bool IsCheckedLinked() const { return true; }
    virtual bool IsHintLinked() const { return true; }
    virtual bool IsVisibleLinked() const { return true; }
    virtual bool IsImageIndexLinked() const { return true; }
    virtual bool IsOnExecuteLinked() const { return true; }

    virtual void SetCaption(const AnsiString& Value) {}
    virtual void SetEnabled(bool Value) {}
    virtual void SetChecked(bool Value) {}
    virtual void SetHint(const AnsiString& Value) {}
    virtual void SetVisible(bool Value) {}
    virtual void SetImageIndex(Integer Value) {}
    virtual void SetOnExecute(const TNotifyEvent& Value) {}
    void Change();

    TNotifyEvent OnChange;

private:
    TBasicAction* action_ = nullptr;
};

// Draws the action's image from its list's Images into Image, over clFuchsia and sized to the list; false, with
// Image untouched, when Action is no TCustomAction, its list has no Images or its index lies outside them.
bool DrawActionImage(TBasicAction* Action, TBitmap* Image);
// The same with the image at Index of the action's list.
bool DrawActionImage(TBasicAction* Action, Integer Index, TBitmap* Image);
// The Images of the action's list; null when Action is no TCustomAction or its list has none.
TCustomImageList* ActionImages(TBasicAction* Action);

// The link of a control: caption, enabled state, hint, visibility and OnClick follow the action while the
// control still shows the action's value.
class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* AClient) : client_(AClient) {}
    TControl* Client() const { return client_; }

    bool IsCaptionLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsHintLinked() const override;
    bool IsVisibleLinked() const override;
    bool IsOnExecuteLinked() const override;
    void SetCaption(const AnsiString& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const AnsiString& Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;

protected:
    TCustomAction* CustomAction() const;

private:
    TControl* client_;
};
