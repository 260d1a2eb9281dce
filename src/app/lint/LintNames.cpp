// Names that only resolve when the game runs: clips played by name, animator
// triggers, messages of scene events, the loading pictures of save points, and
// the enemy's spawn points on the navigation mesh.
#include <filesystem>
#include <functional>

#include "app/lint/LintModel.h"
#include "flow/GameHandler.h"
#include "flow/GameOverState.h"
#include "flow/OnDisableSave.h"
#include "host/animation/Animation.h"
#include "host/animation/Animator.h"
#include "host/animation/AnimatorController.h"
#include "host/core/InterfaceEvent.h"
#include "host/core/Transform.h"
#include "host/navigation/NavMesh.h"
#include "interaction/InteractableItem.h"
#include "interaction/Interaction.h"
#include "interaction/OnRemoteUse.h"
#include "player/PlayerController.h"
#include "triggers/TriggerScript.h"

namespace lint {

using host::reflect::FieldKind;
using host::reflect::TypeDesc;

namespace {

using Visit = std::function<void(const TypeDesc&, void*, const std::string&)>;

void VisitValue(const TypeDesc& t, void* addr, const std::string& path, const Visit& visit);

// Paths are built without a leading slash, as AtField puts one between the component's path and
// the field.
void VisitRecord(const host::reflect::RecordDesc& r, void* self, const std::string& prefix,
                 const Visit& visit) {
    for (const host::reflect::FieldDesc* f : r.AllFields())
        VisitValue(f->type, f->address(self), prefix.empty() ? f->name : prefix + "/" + f->name,
                   visit);
}

// Visits the value itself before what it holds, so a visitor sees records and lists as well as
// their parts. The second element of a list field `steps` gets the path `steps/1`.
void VisitValue(const TypeDesc& t, void* addr, const std::string& path, const Visit& visit) {
    visit(t, addr, path);
    if (t.kind == FieldKind::Record) VisitRecord(*t.record, addr, path, visit);
    // Lists of bool are not entered: no event can be inside, and the elements of a
    // std::vector<bool> have no address of their own to hand out.
    if (t.kind == FieldKind::List && t.element->kind != FieldKind::Bool)
        for (size_t i = 0; i < t.listSize(addr); ++i)
            VisitValue(*t.element, t.listAt(addr, i), path + "/" + std::to_string(i), visit);
}

// A parameter of the right name but another type does not count. An animator without a controller
// has no triggers.
bool HasTrigger(const host::Animator* a, const std::string& name) {
    if (!a || !a->controller()) return false;
    for (const auto& p : a->controller()->parameters)
        if (p.name == name && p.type == host::AnimatorParameterType::Trigger) return true;
    return false;
}

std::string Named(const host::Component* c) {
    return c ? "'" + c->gameObject()->name() + "'" : "its object";
}

// Checks the loaded components rather than the JSON values, so it needs a model that PairWithScene
// has filled.
class NameCheck {
public:
    NameCheck(const SceneModel& s, Findings& f, const std::string& content)
        : scene(s), out(f), contentDir(content) {}

    void Run() {
        // ComponentsOf returns paired components, and pairing enters each of them in byComponent,
        // so at() finds its entry. The casts are separate tests, not a chain: one component may
        // pass several, and its scene events are checked whatever its type.
        for (auto& [o, c] : ComponentsOf<host::Component>(scene)) {
            LintComponent& lc = *scene.byComponent.at(c);
            Events(*o, lc);
            if (auto* ia = dynamic_cast<Interaction*>(c)) Interactions(*o, lc, *ia);
            if (auto* tr = dynamic_cast<TriggerScript*>(c)) Triggers(*o, lc, *tr);
            if (auto* it = dynamic_cast<InteractableItem*>(c)) Items(*o, lc, *it);
            if (auto* pc = dynamic_cast<PlayerController*>(c)) Player(*o, lc, *pc);
            if (dynamic_cast<GameOverState*>(c)) Drag(*o, lc);
            if (auto* h = dynamic_cast<GameHandler*>(c)) Handler(*o, lc, *h);
            if (auto* s = dynamic_cast<OnDisableSave*>(c); s && !s->saveDataName.empty())
                Picture(*o, lc, "saveDataName", s->saveDataName);
            if (auto* s = dynamic_cast<OnRemoteUse*>(c); s && !s->saveDataName.empty())
                Picture(*o, lc, "saveDataName", s->saveDataName);
        }
    }

private:
    void Clip(const LintObject& o, const LintComponent& c, const std::string& field,
              const host::Animation* anim, const std::string& clip) {
        // An empty name means that no clip is asked for. A name without a clip player is a finding
        // of its own, since there is nothing to look the clip up in.
        if (clip.empty()) return;
        if (!anim)
            out.AtField(scene, o, c, field,
                        "clip '" + clip + "' is named but there is no clip player");
        else if (!anim->GetState(clip))
            out.AtField(scene, o, c, field,
                        "no clip '" + clip + "' in the clip player of " + Named(anim));
    }
    void Trigger(const LintObject& o, const LintComponent& c, const std::string& field,
                 const host::Animator* a, const std::string& name) {
        // Unlike a missing clip player, a missing animator is no finding here; one without a
        // controller is, because HasTrigger then answers false.
        if (!a) return;
        if (!HasTrigger(a, name))
            out.AtField(scene, o, c, field,
                        "animator of " + Named(a) + " has no trigger '" + name + "'");
    }
    void Picture(const LintObject& o, const LintComponent& c, const std::string& field,
                 const std::string& part) {
        namespace fs = std::filesystem;
        // Either file is enough. The extension is appended to the name, so a dot inside the save
        // point's name stays part of it.
        for (const char* ext : {".png", ".json"})
            if (fs::exists(contentDir + "/Screens/" + part + ext)) return;
        out.AtField(scene, o, c, field,
                    "save point '" + part + "' has no loading picture Screens/" + part + ".png");
    }

    // Walks the component's reflected fields at any depth, so events inside records and lists are
    // found too. A type that the registry does not know is passed over.
    void Events(const LintObject& o, const LintComponent& c) {
        const host::reflect::ComponentInfo* info =
            host::reflect::Registry::Get().FindComponent(c.type);
        if (!info) return;
        VisitRecord(*info->fields, info->self(c.live), "",
                    [&](const TypeDesc& t, void* addr, const std::string& path) {
                        if (t.kind != FieldKind::Event) return;
                        auto& ev = *static_cast<host::InterfaceEvent*>(addr);
                        // The call's index becomes part of the path: the second call of a field
                        // `onUse` reports at `onUse/1/message`.
                        for (size_t i = 0; i < ev.calls.size(); ++i)
                            Call(o, c, path + "/" + std::to_string(i), ev.calls[i]);
                    });
    }
    // Resolves the receiver first, then asks its components for the message. A tag that finds
    // nothing ends the check, so that one mistake gives one finding.
    void Call(const LintObject& o, const LintComponent& c, const std::string& path,
              const host::PersistentCall& call) {
        host::GameObject* target = call.target.get();
        // A tag takes precedence over a target set directly and replaces it.
        if (!call.targetTag.empty()) {
            target = host::GameObject::FindWithTag(call.targetTag);
            if (!target) {
                out.AtField(scene, o, c, path + "/targetTag",
                            "no active object is tagged '" + call.targetTag + "'");
                return;
            }
        }
        // A call with neither a tag nor a target has no receiver to check and is left alone.
        if (!target) return;
        bool found = false;
        // With a component type named, just that type may take the message; with none, one taker
        // among the target's components is enough.
        for (const auto& comp : target->components())
            if ((call.component.empty() || comp->type().name == call.component) &&
                comp->type().FindMessage(call.message))
                found = true;
        if (!found)
            out.AtField(scene, o, c, path + "/message",
                        "no component" + (call.component.empty() ? "" : " " + call.component) +
                            " of '" + target->name() + "' takes the message '" + call.message +
                            "'");
        // This message carries the save point's name as its argument, so the picture is looked up
        // as for the saveDataName fields. An argument of another type is not looked at.
        if (call.message == "SaveMyGame")
            if (auto* part = std::get_if<std::string>(&call.arg))
                Picture(o, c, path + "/arg", *part);
    }

    void Interactions(const LintObject& o, const LintComponent& c, Interaction& ia) {
        Clip(o, c, "animNameDefault", ia.targetAnim, ia.animNameDefault);
        // The default clip above is checked for every kind of interaction, the one from the list
        // just for the kind that plays it.
        if (ia.interactType == InteractionType::Animation)
            Clip(o, c, "animation/animationFromList", ia.animation.anim,
                 ia.animation.animationFromList);
        // Solvable in the progress check also answers false for a mechanism without clips; the
        // finding here points at the mechanism itself, not at the group that uses it.
        if (ia.interactType == InteractionType::Mechanic && ia.mechanic.myAnimations.empty())
            out.AtField(scene, o, c, "mechanic", "a mechanism without step clips cannot turn");
    }
    void Triggers(const LintObject& o, const LintComponent& c, TriggerScript& tr) {
        // The clip is played by the target, so its clip player is searched, not the trigger's.
        // Without a target there is nothing to check.
        if (host::Transform* t = tr.animationTrigger.animationTarget.get())
            Clip(o, c, "animationTrigger/specificAnimation",
                 t->gameObject()->GetComponent<host::Animation>(),
                 tr.animationTrigger.specificAnimation);
        // The image's trigger has to exist on the flicker animator of each player in the scene,
        // while the finding points at the field of this trigger script.
        if (tr.triggerEffect == TriggerEffect::JumpScareImage)
            for (auto& [po, pc] : ComponentsOf<PlayerController>(scene))
                Trigger(o, c, "jumpScareTrigger/welchen", pc->animFlicker,
                        tr.jumpScareTrigger.welchen);
    }
    void Items(const LintObject& o, const LintComponent& c, InteractableItem& it) {
        Clip(o, c, "animName", it.GetComponent<host::Animation>(), it.animName);
        // The trigger's name is the name of the object itself, so renaming an item in the scene
        // also means renaming the trigger in its animator's controller.
        Trigger(o, c, "targetAnimator", it.targetAnimator, it.gameObject()->name());
    }
    /// The level handler finds its player and its music manager by their tags; the music
    /// manager plays the stingers and jingles of keys, pictures, puzzles and horror uses.
    void Handler(const LintObject& o, const LintComponent& c, const GameHandler& h) {
        if (!host::GameObject::FindWithTag("Player"))
            out.AtField(scene, o, c, "", "no object is tagged 'Player'");
        // A manager is missed just when some interaction needs it, so a scene without such uses
        // may go without one.
        if (h.musicManager) return;
        for (auto& [io, ia] : ComponentsOf<Interaction>(scene)) {
            const KeyState k = ia->keyValue.keyState;
            if (ia->playHorror || k == KeyState::GivesKey || k == KeyState::NeedKey ||
                ia->interactType == InteractionType::Drawing ||
                ia->interactType == InteractionType::MechanicalActivation) {
                out.AtField(scene, o, c, "",
                            "no object tagged 'MusicManager' carries a MusicManager, but '" +
                                ia->gameObject()->name() + "' plays one of its clips");
                // One example is enough: the first interaction that needs the manager ends the
                // search, to avoid a finding for each of them.
                return;
            }
        }
    }
    /// The drag plays its two clips on the player's own clip player.
    void Drag(const LintObject& o, const LintComponent& c) {
        for (auto& [po, pc] : ComponentsOf<PlayerController>(scene)) {
            // The clips are needed on the player but the finding points at the component that
            // starts the drag. A player without a clip player gives two findings, one for each
            // clip.
            const host::Animation* anim = pc->GetComponent<host::Animation>();
            for (const char* clip : {"PosToDragSequence", "TheDrag"})
                if (!anim || !anim->GetState(clip))
                    out.AtField(scene, o, c, "",
                                std::string("the drag plays clip '") + clip +
                                    "' on the player, whose clip player has none");
        }
    }
    void Player(const LintObject& o, const LintComponent& c, PlayerController& pc) {
        Trigger(o, c, "animFlicker", pc.animFlicker, "Flicker1");
        // The grain animator needs a trigger for each direction, and either one may be missing on
        // its own.
        Trigger(o, c, "animGrain", pc.animGrain, "Grain");
        Trigger(o, c, "animGrain", pc.animGrain, "GrainOff");
    }

    // References, not copies: the caller's objects must live as long as the check, as they do in
    // CheckNames, where it runs within one statement.
    const SceneModel& scene;
    Findings& out;
    const std::string& contentDir;
};

}  // namespace

void CheckNames(const SceneModel& scene, Findings& f, const std::string& contentDir) {
    NameCheck(scene, f, contentDir).Run();
}

// Looks at the first two children of each spawn trigger; further ones are ignored. It needs the
// navigation mesh of the loaded scene.
void CheckSpawnPoints(const SceneModel& scene, Findings& f) {
    for (auto& [o, tr] : ComponentsOf<TriggerScript>(scene)) {
        if (tr->triggerEffect != TriggerEffect::TheSpawn) continue;
        host::Transform* self = tr->transform();
        if (self->childCount() < 2) {
            f.AtObject(scene, *o, "a spawn trigger needs two child objects as its spawn points");
            continue;
        }
        // Child order has a meaning: with hardSpawn set, child 0 is the sight post and child 1 the
        // spawn point; otherwise both are spawn points.
        for (int i = 0; i < 2; ++i) {
            host::GameObject* point = self->GetChild(i)->gameObject();
            host::NavMeshHit hit;
            if (host::NavMesh::SamplePosition(point->transform()->position(), hit, 1.0f)) continue;
            // A child that was not paired with the scene file has no place of its own there, so
            // the finding falls back on the trigger.
            auto it = scene.byObject.find(point);
            const LintObject& where = it != scene.byObject.end() ? *it->second : *o;
            f.AtObject(
                scene, where,
                std::string(i == 0 && tr->forcedSpawn.hardSpawn ? "sight post" : "spawn point") +
                    " '" + point->name() + "' is not within 1 unit of the navigation mesh");
        }
    }
}

}  // namespace lint
