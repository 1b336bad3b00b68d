#include "game/Application.h"

Application* Application::global = nullptr;

Application::Application() {
    if (global == nullptr) {
        global = this;
    }
}

// A test makes and drops several applications; the record must never name one that has gone.
Application::~Application() {
    if (global == this) {
        global = nullptr;
    }
}
