#pragma once
// The interfaces through which a face controller asks a control about its state. A control that lacks
// one answers its flags False.

#include "platform/classes/Interfaces.h"
#include "platform/graphics/Color.h"

class TZvFaceController;

class IZvFaceClient : public virtual IInterface {
public:
    virtual bool IsFocused() = 0;
    virtual bool IsHot() = 0;
    virtual bool IsTransparent() = 0;
    virtual bool IsCtlXP() = 0;
    virtual bool IsCtl3D() = 0;
    virtual bool IsEnabled() = 0;
    virtual TColor GetColor() = 0;
    virtual void SetFaceController(TZvFaceController* Value) = 0;

protected:
    ~IZvFaceClient() = default;
};

// A button's pressed state.
class IZvButtonState : public virtual IInterface {
public:
    virtual bool IsPressed() = 0;

protected:
    ~IZvButtonState() = default;
};

// An edit's modified, read-only and wrong-data states.
class IZvEditState : public virtual IInterface {
public:
    virtual bool IsModified() = 0;
    virtual bool IsReadOnly() = 0;
    virtual bool IsError() = 0;

protected:
    ~IZvEditState() = default;
};

// Components answer interface questions without reference counting: their owner frees them. A class
// that implements interfaces derives from this once.
class TZvInterfaceHost : public virtual IInterface {
public:
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

protected:
    ~TZvInterfaceHost() = default;
};

// A control's update counter, held while a style is applied to it.
class IZvUpdateBracket : public virtual IInterface {
public:
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate(bool Repaint) = 0;

protected:
    ~IZvUpdateBracket() = default;
};
