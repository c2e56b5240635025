// The 3D view of the game's railgun as the main window holds it: an interface with nothing of OpenGL in
// it, whose one implementation lives in the module svrail-view.so in the program folder. The module
// links Qt's OpenGL libraries, which the program itself never loads until the view is first asked for.
#pragma once
#include "game/railgunmodel.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

class RailgunViewApi {
public:
    virtual ~RailgunViewApi() = default;

    // The view itself, a child of the parent it was made with, which owns and deletes it; hidden until
    // shown. It takes every press, release, move and wheel turn over it, so none reaches the form.
    virtual QWidget* widget() = 0;

    // The model shown, shared with the load that read it (nothing is copied); the camera fits it anew.
    // A null model, or one with no triangles, shows the ground alone.
    virtual void setModel(std::shared_ptr<const GameModel::Model> model) = 0;
    // The picture drawn on the surfaces that wear the skin; a null image puts their own image back on
    // them (the game's own texture, as "Game's own railgun" shows it).
    virtual void setSkin(const QImage& skin) = 0;
    // A line the player reads over the scene, wrapped to the view's width; empty shows none.
    virtual void setNote(const QString& note) = 0;
    // Whether the view turns on its own (a full turn in 12 seconds); on from the start.
    virtual void setAutoTurn(bool on) = 0;

    // How the view shows the railgun: turning before the player, framed to fill the view at every angle
    // (a drag turns it, the wheel brings it nearer), or in first person, as the player holds it in the
    // game, placed and seen as the engine places and sees the view weapon. Turning from the start.
    enum class Pose { Turning, FirstPerson };
    virtual void setPose(Pose pose) = 0;
    virtual Pose pose() const = 0;

    // Called after a press and release of the left button with no drag between them.
    virtual void setClickHandler(std::function<void()> handler) = 0;
    // The same for the right button.
    virtual void setRightClickHandler(std::function<void()> handler) = 0;
    // Called once when the view finds it can't draw (its OpenGL context could not be made, or failed),
    // with why in a sentence; failure() says the same from then on.
    virtual void setFailureHandler(std::function<void(const QString& why)> handler) = 0;
    virtual QString failure() const = 0;

    // For tests and benchmarks: the frames drawn so far, and the last frame's viewport in device pixels;
    // when the first frame was handed to the screen (swapped), in nanoseconds of std::chrono's
    // steady_clock, 0 before.
    virtual int framesDrawn() const = 0;
    virtual long long firstFrameAt() const = 0;
    virtual QSize framebufferSize() const = 0;
    // For tests: the shader time (seconds on the engine's clock, which moves the railgun's energy) held
    // at `seconds`; a negative value lets it run with the clock again.
    virtual void setShaderTime(double seconds) = 0;
    // For tests: the first-person field of view across the view's width (cg_fov), 90 degrees by default.
    virtual void setFieldOfView(float degrees) = 0;
    // For tests: the turning view turned by `degrees` about the model's up axis, as a drag turns it.
    virtual void turnBy(float degrees) = 0;
    // For tests and benchmarks: how the last frame's edges were smoothed: "4 samples" (a multisampled
    // framebuffer), "filtered" (an edge filter), "none".
    virtual QString smoothEdges() const = 0;
};

// The factory the module exports: a new view, a child of `parent`; null when OpenGL can't draw here,
// with why in `why`.
using CreateRailgunViewFunction = RailgunViewApi* (*)(QWidget* parent, QString* why);
inline constexpr const char* kRailgunViewModule = "svrail-view.so";
inline constexpr const char* kCreateRailgunViewEntry = "svrailCreateRailgunView";

// Loads the module from the program folder at the first call (kept loaded) and makes a new view, a
// child of `parent`, in the layout's small white bold font. Null when the module is missing or can't
// be loaded, or OpenGL can't draw here, with why in `why`: a sentence for the player that names the
// module's file where the module is at fault.
RailgunViewApi* loadRailgunView(QWidget* parent, QString* why);

// Bounds what Mesa's software renderer takes for the view, before anything of OpenGL is made: its
// rasteriser threads (LP_NUM_THREADS), glibc's malloc arenas (M_ARENA_MAX) and the size from which a
// block has a mapping of its own (M_MMAP_THRESHOLD, kept from growing), unless the player set them. Called first thing in main, while the program has one thread: the environment is changed.
void boundRendererThreads();
