#pragma once
// The fixture of the capture tests: the headless backend, the manual clock, a fake camera and scripted
// message boxes.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/FakeCaptureDriver.h"
#include "tests/support/ScriptedMessageBox.h"
#include "video/VidCap.h"

class VideoTest : public UiTest {
protected:
    // A panel of 370 x 280 on a shown form (made after the camera, so it lists it).
    TVidCap* NewPanel(Integer Width = 370, Integer Height = 280)
    {
        TForm* form = NewForm(400, 300);
        form->Show();
        return Child<TVidCap>(form, 0, 0, Width, Height);
    }
    // Lets the camera run for Ms at Fps, serving the loop every millisecond a frame came.
    void RunCamera(UInt64 Ms, Cardinal Fps = 30)
    {
        for (UInt64 i = 0; i < Ms; ++i) {
            const UInt64 before = camera.FramesEmitted();
            camera.Run(clock_, 1, Fps);
            if (camera.FramesEmitted() != before) Pump();
        }
        Pump();
    }
    // Dialog helpers: the Nth component of class T of the modal form that is up.
    template <class T>
    static T* Find(TComponent* Form, Integer Nth = 0)
    {
        for (Integer i = 0; i < Form->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<T*>(Form->Components(i)); c && Nth-- == 0) return c;
        return nullptr;
    }
    static void WhenModal(std::function<void(TForm*)> Act)
    {
        EventLoop().Queue([Act] { Act(Screen->ActiveForm()); }, nullptr, true);
    }

    TFakeCaptureDriver camera;
    TScriptedMessageBox boxes;
};
