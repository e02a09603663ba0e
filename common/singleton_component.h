#pragma once
// Base of scene components that exist once (GameController, ConfigService, ...), reached
// through T::Instance(). The first instance to wake up is the one; a second one is reported and
// ignored. The instance gets one AwakeSingleton() per life of the singleton: it is sent again
// only after every instance has been destroyed.
#include "common/type_name.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace golf {

class ISingletonComponent {
 public:
  virtual ~ISingletonComponent() = default;
  // A subclass that is sometimes an ordinary component answers false for those copies.
  virtual bool isSingletonObject() const { return true; }
};

// Per type T: the known instance and how many counted instances are alive.
template <class T>
class SceneSingleton {
 public:
  static inline engine::ObjectPtr<T> instance;
  static inline int GlobalInstanceCount = 0;
  static inline bool awakeSingletonCalled = false;

  static T* GetSingleton(bool throwErrorIfNotFound) {
    if (T* known = instance.get()) return known;
    if (engine::Engine::TryCurrent()) {
      for (T* candidate : engine::FindObjectsOfType<T>()) {
        if (!candidate->isSingletonObject()) continue;
        instance = candidate;
        WakeUp();
        return candidate;
      }
    }
    if (throwErrorIfNotFound) {
      engine::Debug::LogError("No singleton component " + TypeName<T>() + " found in the scene.");
    }
    return nullptr;
  }

  static void WakeUp() {
    if (awakeSingletonCalled) return;
    awakeSingletonCalled = true;
    if (T* known = instance.get()) known->AwakeSingleton();
  }
};

template <class T>
class SingletonComponent : public engine::Behaviour, public ISingletonComponent {
 public:
  using Holder = SceneSingleton<T>;

  static T* Instance() { return Holder::GetSingleton(true); }
  // Never logs; none when no instance is known or loaded.
  static T* DoesInstanceExist() { return Holder::GetSingleton(false); }
  static void ActivateSingletonInstance() { Instance(); }

 protected:
  // Subclasses that override these must call them.
  void Awake() override {
    if (!isSingletonObject()) return;
    ++Holder::GlobalInstanceCount;
    T* self = static_cast<T*>(this);
    if (!Holder::instance) {
      Holder::instance = self;
    } else if (Holder::instance.get() != self) {
      engine::Debug::LogError("A second singleton component " + TypeName<T>() + " was created in the scene (on '" +
                              name() + "'); the first one stays the instance.");
    }
    Holder::WakeUp();
  }

  void OnDestroy() override {
    if (!isSingletonObject()) return;
    if (Holder::GlobalInstanceCount > 0) --Holder::GlobalInstanceCount;
    if (Holder::GlobalInstanceCount == 0) {
      Holder::awakeSingletonCalled = false;
      Holder::instance.reset();
    }
  }
};

}  // namespace golf
