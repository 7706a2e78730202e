// The level objects, weapons, shots and small effects.
#pragma once

#include <memory>

#include "Canvas.h"

namespace assetgen {

// Holds only static factories and no data members.
class Props {
public:
    // Each factory hands its canvas to the caller as a std::unique_ptr, so the caller owns it.
    static std::unique_ptr<Canvas> door();
    static std::unique_ptr<Canvas> car();
    static std::unique_ptr<Canvas> gate();
    static std::unique_ptr<Canvas> gatter();
    static std::unique_ptr<Canvas> window();
    static std::unique_ptr<Canvas> glass();
    static std::unique_ptr<Canvas> computer();
    static std::unique_ptr<Canvas> graplehook();
    static std::unique_ptr<Canvas> timecannon();
    static std::unique_ptr<Canvas> timeProjectile();
    static std::unique_ptr<Canvas> fist();
    static std::unique_ptr<Canvas> machinegun();
    static std::unique_ptr<Canvas> boss();
    static std::unique_ptr<Canvas> blood();
};

}  // namespace assetgen
