#include "host/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/physics/QueryTree.h"
#include "host/physics/Rigidbody.h"

namespace host {

namespace {

// Rays longer than this are cut to it (an infinite ray has no end point for the tree).
constexpr float kLongestRay = 1.0e6f;

enum class ContactEvent : uint8_t { Enter, Stay, Exit };

std::string Describe(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

struct PhysicsWorld::Impl {
    // What the step and the queries read of every collider, in one flat array
    // indexed by slot.
    struct Slot {
        Collider* collider = nullptr;  // null while the slot is free
        GameObject* object = nullptr;
        const void* body = nullptr;  // attached rigid body or the controller itself
        Collider::ShapeKey key{};
        uint32_t generation = 0;
        bool trigger = false;
        bool synced = false;
        bool moved = false;  // listed in `moved`, waiting for the next sync
        bool posed = false;  // ... because its world pose changed
    };
    // A trigger contact between slots a < b; each side remembers whether it has
    // been told of the contact, so that it never hears an exit without an enter.
    struct Contact {
        int32_t a, b;
        bool toldA = false, toldB = false;
        bool dead = false;  // ended by a removal; dropped at the next step
        bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Event {
        int32_t a, b;
        uint32_t genA, genB;
        int32_t contact;  // index in `contacts`, or -1 for an exit
        ContactEvent kind;
        bool toldA, toldB;  // exits: which sides heard the enter
    };

    std::vector<Slot> slots;
    std::vector<WorldShape> shapes;  // per slot, as of the last sync
    std::vector<int32_t> freeSlots;
    // Slots whose transform or fields changed since their last sync, in the order
    // they were told; a sync takes them in slot order.
    std::vector<int32_t> moved;
    std::vector<int32_t> triggers;  // trigger slots, ascending
    QueryTree tree;                 // answers the queries (see QueryTree.h)
    std::vector<Contact> contacts, nextContacts;
    std::vector<uint64_t> found;  // pairs found this step, as PairKey
    std::vector<Event> events;
    bool bodiesChanged = false;
    bool triggersChanged = false;
    int dispatchDepth = 0;

    Impl() {
        slots.reserve(256);
        shapes.reserve(256);
        moved.reserve(256);
        contacts.reserve(256);
        nextContacts.reserve(256);
        found.reserve(256);
        events.reserve(512);
    }

    ~Impl() {
        for (Slot& s : slots)
            if (s.collider) Forget(*s.collider);
    }

    static void Forget(Collider& c) {
        c.transform()->RemoveWatcher(c.poseWatch_);
        c.slot_ = -1;
        c.world_ = nullptr;
    }

    void Moved(int32_t i, bool pose) {
        Slot& s = slots[static_cast<size_t>(i)];
        s.posed |= pose;
        if (s.moved) return;
        s.moved = true;
        moved.push_back(i);
    }

    bool Live(int32_t i, uint32_t gen) const {
        const Slot& s = slots[static_cast<size_t>(i)];
        return s.collider && s.generation == gen;
    }

    // --- sync --------------------------------------------------------------------------

    void ReportBadSize(const Collider& c, const Collider::ShapeKey& key) {
        Vector3 d = key.dims;
        if (d.x >= 0 && d.y >= 0 && d.z >= 0) return;
        Log::Warning(c.type().name + " on '" + c.gameObject()->name() + "' has a negative size " +
                     Describe(d) + "; its absolute value is used. Fix the scene data.");
    }

    void Refresh(int32_t i) {
        Slot& s = slots[static_cast<size_t>(i)];
        Collider& c = *s.collider;
        Collider::ShapeKey key = c.shapeKey();
        if (!s.synced || !(key == s.key)) ReportBadSize(c, key);
        bool trigger = c.isTrigger();
        if (!s.synced || trigger != s.trigger) triggersChanged = true;
        s.key = key;
        s.trigger = trigger;
        s.moved = s.posed = false;
        WorldShape& shape = shapes[static_cast<size_t>(i)];
        shape = c.ComputeWorldShape();
        if (s.synced)
            tree.Update(i, shape);
        else
            tree.Insert(i, shape);
        s.synced = true;
    }

    void Sync() {
        // Only what moved or changed is read again; slot order keeps the refreshes
        // (and so the query tree) independent of the order the changes came in.
        if (!moved.empty()) {
            std::sort(moved.begin(), moved.end());
            // By index: a warning's listeners run in the middle and might move something.
            const size_t count = moved.size();
            for (size_t k = 0; k < count; ++k) {
                const int32_t i = moved[k];
                const Slot& s = slots[static_cast<size_t>(i)];
                // Refreshed meanwhile (a setter), or removed and the slot reused.
                if (!s.collider || !s.moved) continue;
                const Collider& c = *s.collider;
                // Fields written from outside count only when they differ.
                if (!s.posed && s.trigger == c.isTrigger() && s.key == c.shapeKey()) {
                    slots[static_cast<size_t>(i)].moved = false;
                    continue;
                }
                Refresh(i);
            }
            moved.erase(moved.begin(), moved.begin() + static_cast<ptrdiff_t>(count));
        }
        if (bodiesChanged) {
            bodiesChanged = false;
            for (Slot& s : slots)
                if (s.collider) s.body = BodyOf(*s.collider);
        }
        if (triggersChanged) {
            triggersChanged = false;
            triggers.clear();
            for (size_t i = 0; i < slots.size(); ++i)
                if (slots[i].collider && slots[i].trigger)
                    triggers.push_back(static_cast<int32_t>(i));
        }
        tree.Prepare();  // pays for a rebuild here rather than in the next query
    }

    static const void* BodyOf(Collider& c) {
        if (auto* cc = dynamic_cast<CharacterController*>(&c)) return cc;
        return c.attachedRigidbody();
    }

    bool InMask(int32_t i, int32_t layerMask) const {
        return (layerMask >> (slots[static_cast<size_t>(i)].object->layer() & 31)) & 1;
    }

    // --- contacts -------------------------------------------------------------------------

    static bool MayTouch(const Slot& a, const Slot& b) {
        if (!a.body && !b.body) return false;          // a contact needs a body on one side
        if (a.body && a.body == b.body) return false;  // parts of one body never touch
        return a.object != b.object;
    }

    static uint64_t PairKey(int32_t a, int32_t b) {
        return static_cast<uint64_t>(a) << 32 | static_cast<uint32_t>(b);
    }

    void FindContacts() {
        nextContacts.clear();
        found.clear();
        for (int32_t ti : triggers) {
            const Slot& t = slots[static_cast<size_t>(ti)];
            const WorldShape& shape = shapes[static_cast<size_t>(ti)];
            tree.Overlapping(shape.bounds(), [&](int32_t oi, const WorldShape& other) {
                if (oi == ti) return;
                const Slot& o = slots[static_cast<size_t>(oi)];
                if (o.trigger && oi < ti) return;  // found from its side
                if (!MayTouch(t, o) || !shapes::Overlap(shape, other)) return;
                found.push_back(PairKey(std::min(ti, oi), std::max(ti, oi)));
            });
        }
        // Sorted as plain integers: cheaper than comparing the contacts field by field.
        std::sort(found.begin(), found.end());
        for (uint64_t key : found)
            nextContacts.push_back({static_cast<int32_t>(key >> 32), static_cast<int32_t>(key)});
    }

    // Compares the new contacts with the last step's and lists the events.
    void Diff() {
        events.clear();
        size_t i = 0, j = 0;
        auto event = [&](const Contact& c, int32_t index, ContactEvent kind) {
            events.push_back({c.a, c.b, slots[static_cast<size_t>(c.a)].generation,
                              slots[static_cast<size_t>(c.b)].generation, index, kind, c.toldA,
                              c.toldB});
        };
        while (i < contacts.size() || j < nextContacts.size()) {
            if (i < contacts.size() && contacts[i].dead) {
                ++i;
                continue;
            }
            if (j == nextContacts.size() ||
                (i < contacts.size() && contacts[i] < nextContacts[j])) {
                event(contacts[i++], -1, ContactEvent::Exit);
            } else if (i == contacts.size() || nextContacts[j] < contacts[i]) {
                event(nextContacts[j], static_cast<int32_t>(j), ContactEvent::Enter);
                ++j;
            } else {
                nextContacts[j].toldA = contacts[i].toldA;
                nextContacts[j].toldB = contacts[i].toldB;
                event(nextContacts[j], static_cast<int32_t>(j), ContactEvent::Stay);
                ++i, ++j;
            }
        }
        contacts.swap(nextContacts);
    }

    // Sends a trigger message to every live component of the collider's object
    // (disabled ones too, as on the platform); inactive or dying objects hear nothing.
    static void Tell(Collider& self, Collider& other, ContactEvent kind) {
        GameObject* go = self.gameObject();
        if (!go->activeInHierarchy() || !go->isAlive()) return;
        auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component& c = *comps[i];
            const HookTable& h = c.type().hooks;
            HookTable::TriggerFn fn = kind == ContactEvent::Enter  ? h.triggerEnter
                                      : kind == ContactEvent::Stay ? h.triggerStay
                                                                   : h.triggerExit;
            if (fn && c.isAlive()) fn(c, other);
        }
    }

    void Dispatch() {
        ++dispatchDepth;
        for (size_t k = 0; k < events.size(); ++k) {
            Event e = events[k];
            if (!Live(e.a, e.genA) || !Live(e.b, e.genB)) continue;
            Collider& a = *slots[static_cast<size_t>(e.a)].collider;
            Collider& b = *slots[static_cast<size_t>(e.b)].collider;
            if (e.kind == ContactEvent::Exit) {
                if (e.toldA) Tell(a, b, e.kind);
                if (e.toldB && Live(e.a, e.genA) && Live(e.b, e.genB)) Tell(b, a, e.kind);
                continue;
            }
            if (contacts[static_cast<size_t>(e.contact)].dead) continue;
            contacts[static_cast<size_t>(e.contact)].toldA = true;
            Tell(a, b, e.kind);
            // A hook may have ended the contact (disabled a collider) meanwhile.
            Contact& c = contacts[static_cast<size_t>(e.contact)];
            if (c.dead || !Live(e.a, e.genA) || !Live(e.b, e.genB)) continue;
            c.toldB = true;
            Tell(b, a, e.kind);
        }
        --dispatchDepth;
    }

    // Ends every contact of slot `i` at once: the sides that heard of it get OnTriggerExit.
    void EndContactsOf(int32_t i) {
        for (size_t k = 0; k < contacts.size(); ++k) {
            Contact& c = contacts[k];
            if (c.dead || (c.a != i && c.b != i)) continue;
            c.dead = true;
            Collider* a = slots[static_cast<size_t>(c.a)].collider;
            Collider* b = slots[static_cast<size_t>(c.b)].collider;
            bool toldA = c.toldA, toldB = c.toldB;  // `c` may move while hooks run
            if (a && b && toldA) Tell(*a, *b, ContactEvent::Exit);
            a = slots[static_cast<size_t>(contacts[k].a)].collider;
            b = slots[static_cast<size_t>(contacts[k].b)].collider;
            if (a && b && toldB) Tell(*b, *a, ContactEvent::Exit);
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    Engine::Current().SubscribePhase(FramePhase::FixedStep, this);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FixedStep) Step();
}

void PhysicsWorld::Step() {
    impl_->Sync();
    impl_->FindContacts();
    impl_->Diff();
    impl_->Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::Add(Collider& c) {
    if (c.slot_ >= 0) return;
    Impl& m = *impl_;
    int32_t index;
    if (!m.freeSlots.empty()) {
        index = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        index = static_cast<int32_t>(m.slots.size());
        m.slots.emplace_back();
        m.shapes.emplace_back();
    }
    Impl::Slot& s = m.slots[static_cast<size_t>(index)];
    s.collider = &c;
    s.object = c.gameObject();
    ++s.generation;
    s.synced = false;
    s.moved = s.posed = false;
    s.body = Impl::BodyOf(c);
    c.slot_ = index;
    c.world_ = this;
    c.transform()->AddWatcher(c.poseWatch_);
    m.Refresh(index);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.slot_ < 0) return;
    Impl& m = *impl_;
    int32_t index = c.slot_;
    m.EndContactsOf(index);
    Impl::Slot& s = m.slots[static_cast<size_t>(index)];
    m.tree.Erase(index);
    if (s.trigger) m.triggersChanged = true;
    s.collider = nullptr;
    s.object = nullptr;
    s.moved = s.posed = false;
    Impl::Forget(c);
    m.freeSlots.push_back(index);
}

void PhysicsWorld::MarkChanged(Collider& c) {
    if (c.slot_ >= 0) impl_->Refresh(c.slot_);
}

void PhysicsWorld::MarkMoved(Collider& c) {
    if (c.slot_ >= 0) impl_->Moved(c.slot_, true);
}

void PhysicsWorld::MarkFieldsWritten(Collider& c) {
    if (c.slot_ >= 0) impl_->Moved(c.slot_, false);
}

void PhysicsWorld::MarkBodiesChanged() {
    impl_->bodiesChanged = true;
}

WorldShape PhysicsWorld::SyncedShape(const Collider& c) const {
    if (c.slot_ < 0) return c.ComputeWorldShape();
    return impl_->shapes[static_cast<size_t>(c.slot_)];
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->slots.size() - impl_->freeSlots.size();
}

size_t PhysicsWorld::contactCount() const {
    return static_cast<size_t>(std::count_if(impl_->contacts.begin(), impl_->contacts.end(),
                                             [](const Impl::Contact& c) { return !c.dead; }));
}

// --- queries ---------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int32_t layerMask) {
    float len = direction.magnitude();
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    Vector3 dir = direction / len;
    float best = std::min(maxDistance, kLongestRay);
    int32_t bestSlot = -1;
    Vector3 bestNormal;
    Impl& m = *impl_;
    m.tree.AlongRay(origin, dir, best, [&](int32_t i, const WorldShape& shape, float limit) {
        float t;
        Vector3 n;
        if (shapes::Raycast(shape, origin, dir, limit, t, n) && (bestSlot < 0 || t < best) &&
            m.InMask(i, layerMask)) {
            best = t;
            bestSlot = i;
            bestNormal = n;
            return t;
        }
        return limit;
    });
    if (bestSlot < 0) return false;
    Collider* c = m.slots[static_cast<size_t>(bestSlot)].collider;
    hit = {origin + dir * best, bestNormal, best, c, c->transform(), c->attachedRigidbody()};
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                              int32_t layerMask, std::vector<RaycastHit>& out) {
    out.clear();
    float len = direction.magnitude();
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return;
    Vector3 dir = direction / len;
    float limit = std::min(maxDistance, kLongestRay);
    Impl& m = *impl_;
    m.tree.AlongRay(origin, dir, limit, [&](int32_t i, const WorldShape& shape, float length) {
        float t;
        Vector3 n;
        if (m.InMask(i, layerMask) && shapes::Raycast(shape, origin, dir, length, t, n)) {
            Collider* c = m.slots[static_cast<size_t>(i)].collider;
            out.push_back({origin + dir * t, n, t, c, c->transform(), nullptr});
        }
        return length;
    });
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (RaycastHit& h : out) h.rigidbody = h.collider->attachedRigidbody();
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int32_t layerMask,
                                std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0.0f)) return 0;
    Impl& m = *impl_;
    m.tree.Overlapping({center, {radius, radius, radius}}, [&](int32_t i, const WorldShape& s) {
        if (m.InMask(i, layerMask) && shapes::OverlapSphere(s, center, radius))
            out.push_back(m.slots[static_cast<size_t>(i)].collider);
    });
    return static_cast<int>(out.size());
}

void PhysicsWorld::SolidShapesIn(const Bounds& region, const Collider* except,
                                 std::vector<WorldShape>& out) {
    out.clear();
    Impl& m = *impl_;
    m.tree.Overlapping(region, [&](int32_t i, const WorldShape& s) {
        const Impl::Slot& slot = m.slots[static_cast<size_t>(i)];
        if (slot.collider != except && !slot.trigger) out.push_back(s);
    });
}

}  // namespace host
