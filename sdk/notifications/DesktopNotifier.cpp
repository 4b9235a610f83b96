/*
 * Binds a handful of C functions from a shared library at construction and calls them through
 * pointers to show notifications. The constructor either gets through every step and keeps the
 * library in lib_, or leaves lib_ null. That null check is what available and Show rely on, so a
 * set lib_ means all pointers are bound and init succeeded.
 */
#include "sdk/notifications/DesktopNotifier.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace sdk {

// The few libnotify and GLib entry points used, looked up by name.
struct DesktopNotifier::Library {
    void* handle = nullptr;
    int (*init)(const char*) = nullptr;
    void* (*create)(const char*, const char*, const char*) = nullptr;
    int (*show)(void*, void**) = nullptr;
    void (*unref)(void*) = nullptr;
    void (*freeError)(void*) = nullptr;

    // Also runs when the constructor returns early, so a library that opened but could not be
    // bound or started is closed again.
    ~Library() {
        if (handle) dlclose(handle);
    }
    template <class F>
    bool Bind(F& fn, const char* name) {
        // dlsym on a handle also searches the library's dependencies, which is how the GLib
        // functions are found through the libnotify handle.
        fn = reinterpret_cast<F>(dlsym(handle, name));
        return fn != nullptr;
    }
};

DesktopNotifier::DesktopNotifier(std::string appName) {
    auto lib = std::make_unique<Library>();
    lib->handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib->handle) {
        engine::log::Info(
            "NOTIFY: libnotify.so.4 is not installed; delivered notifications are not shown on the desktop");
        return;
    }
    bool bound = lib->Bind(lib->init, "notify_init") && lib->Bind(lib->create, "notify_notification_new") &&
                 lib->Bind(lib->show, "notify_notification_show") &&
                 lib->Bind(lib->unref, "g_object_unref") && lib->Bind(lib->freeError, "g_error_free");
    // init is called only when every name was bound; otherwise its pointer could be null.
    if (!bound || !lib->init(appName.c_str())) {
        engine::log::Info(
            "NOTIFY: libnotify could not be started; delivered notifications are not shown on the desktop");
        return;
    }
    lib_ = std::move(lib);
}

// Defined here because unique_ptr needs the complete Library type to delete it, and the header
// only declares it.
DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::available() const {
    return lib_ != nullptr;
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!lib_) return false;
    void* note = lib_->create(title.c_str(), text.c_str(), nullptr);
    if (!note) return false;
    void* error = nullptr;
    bool shown = lib_->show(note, &error) != 0;
    // The error is filled in only on failure and belongs to the caller, as does the reference to
    // note, which is released whether or not it was shown.
    if (error) lib_->freeError(error);
    lib_->unref(note);
    if (!shown && !warned_) {
        warned_ = true;
        engine::log::Info(
            "NOTIFY: the desktop has no notification server; a delivered notification was not shown");
    }
    return shown;
}

}  // namespace sdk
