// The switchers whose work is done within the call.
#include "platform/scene/FieldVisitor.h"
#include "ui/ActiveSwitcher.h"
#include "ui/CanvasSwitcher.h"
#include "ui/RaycasterSwitcher.h"

namespace ui {

void ActiveSwitcher::Show(int current) {
    // A missing target skips this step but not the chain: ShowNext stands outside the test, so the
    // switchers after this one still run.
    if (auto* o = _screen.TryGet()) o->SetActive(true);
    ShowNext(current);
}

void ActiveSwitcher::Hide(int current) {
    // The object goes off before the chain moves on, so whatever comes later in the hide chain
    // starts with it already inactive.
    if (auto* o = _screen.TryGet()) o->SetActive(false);
    HideNext(current);
}

void ActiveSwitcher::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_screen", _screen, platform::scene::Required);
}

void CanvasSwitcher::Show(int current) {
    if (auto* c = _canvas.TryGet()) c->SetEnabled(true);
    if (auto* r = _raycaster.TryGet()) r->SetEnabled(true);
    ShowNext(current);
}

void CanvasSwitcher::Hide(int current) {
    if (auto* c = _canvas.TryGet()) c->SetEnabled(false);
    if (auto* r = _raycaster.TryGet()) r->SetEnabled(false);
    HideNext(current);
}

void CanvasSwitcher::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_canvas", _canvas, platform::scene::Required);
    // Not marked Required, unlike the canvas: without a raycaster, Show and Hide switch the canvas
    // alone.
    v.Field("_raycaster", _raycaster);
}

void RaycasterSwitcher::Show(int current) {
    if (auto* r = _raycaster.TryGet()) r->SetEnabled(true);
    ShowNext(current);
}

void RaycasterSwitcher::Hide(int current) {
    if (auto* r = _raycaster.TryGet()) r->SetEnabled(false);
    HideNext(current);
}

void RaycasterSwitcher::Fields(platform::scene::FieldVisitor& v) {
    // Optional as well; left unassigned, this switcher does nothing but hand on.
    v.Field("_raycaster", _raycaster);
}

} // namespace ui
