#include "host/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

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
#include "host/physics/Rigidbody.h"

namespace host {

namespace {

// Rays longer than this are cut to it (an infinite ray has no end point for the tree).
constexpr float kLongestRay = 1.0e6f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}

enum class ContactEvent : uint8_t { Enter, Stay, Exit };

// Hashes the local versions up the parent chain: it changes whenever the
// collider's world pose may have changed (a move of any ancestor, a re-parenting).
uint64_t PoseStamp(const Transform* t) {
    uint64_t h = 1469598103934665603ull;
    for (; t; t = t->parent()) {
        h = (h ^ t->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    }
    return h;
}

std::string Describe(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Slot {
        Collider* collider = nullptr;  // null while the slot is free
        uint32_t generation = 0;
        btCollisionObject object;
        WorldShape shape;
        Collider::ShapeKey key{};
        uint64_t poseStamp = 0;
        const void* body = nullptr;  // attached rigid body or the controller itself
        bool trigger = false;
        bool synced = false;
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

    // Collects the slots whose tree leaves a query reaches.
    struct LeafCollector : btDbvt::ICollide {
        std::vector<int32_t>* out = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
            out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btEmptyShape placeholder;  // the exact shapes are ours; Bullet keeps their boxes

    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<int32_t> freeSlots;
    std::vector<Contact> contacts, nextContacts;
    std::vector<Event> events;
    std::vector<int32_t> leaves;
    btNodeStack stack;
    std::vector<std::pair<const btDbvtNode*, float>> rayStack;
    bool bodiesChanged = false;
    size_t addedSinceRebuild = 0;
    int dispatchDepth = 0;

    Impl() {
        broadphase.m_deferedcollide = true;  // no pair cache: contacts are found per trigger
        slots.reserve(256);
        contacts.reserve(256);
        nextContacts.reserve(256);
        events.reserve(512);
        leaves.reserve(256);
        rayStack.reserve(128);
    }

    ~Impl() {
        for (auto& s : slots)
            if (s->collider) {
                world.removeCollisionObject(&s->object);
                s->collider->slot_ = -1;
            }
    }

    bool Live(int32_t i, uint32_t gen) const {
        const Slot& s = *slots[static_cast<size_t>(i)];
        return s.collider && s.generation == gen;
    }

    // --- sync --------------------------------------------------------------------------

    void ReportBadSize(const Collider& c, const Collider::ShapeKey& key) {
        Vector3 d = key.dims;
        if (d.x >= 0 && d.y >= 0 && d.z >= 0) return;
        Log::Warning(c.type().name + " on '" + c.gameObject()->name() + "' has a negative size " +
                     Describe(d) + "; its absolute value is used. Fix the scene data.");
    }

    void Refresh(Slot& s) {
        Collider& c = *s.collider;
        Collider::ShapeKey key = c.shapeKey();
        if (!s.synced || !(key == s.key)) ReportBadSize(c, key);
        s.key = key;
        s.poseStamp = PoseStamp(c.transform());
        s.trigger = c.isTrigger();
        s.shape = c.ComputeWorldShape();
        s.synced = true;
        Bounds b = s.shape.bounds();
        btTransform xf;
        xf.setIdentity();
        xf.setOrigin(ToBt(s.shape.center));
        s.object.setWorldTransform(xf);
        broadphase.setAabb(s.object.getBroadphaseHandle(), ToBt(b.min()), ToBt(b.max()),
                           &dispatcher);
    }

    void Sync(bool force) {
        // Colliders added one by one (a scene load) leave a loose tree: rebuild it once.
        if (addedSinceRebuild > 64 && addedSinceRebuild * 8 > slots.size()) {
            broadphase.optimize();
            addedSinceRebuild = 0;
        }
        for (auto& p : slots) {
            Slot& s = *p;
            if (!s.collider) continue;
            Collider& c = *s.collider;
            if (!force && s.synced && s.poseStamp == PoseStamp(c.transform()) &&
                s.trigger == c.isTrigger() && s.key == c.shapeKey())
                continue;
            Refresh(s);
        }
        if (bodiesChanged) {
            bodiesChanged = false;
            for (auto& p : slots)
                if (p->collider) p->body = BodyOf(*p->collider);
        }
    }

    static const void* BodyOf(Collider& c) {
        if (auto* cc = dynamic_cast<CharacterController*>(&c)) return cc;
        return c.attachedRigidbody();
    }

    // --- tree queries ---------------------------------------------------------------------

    void LeavesIn(const Bounds& region) {
        leaves.clear();
        LeafCollector collect;
        collect.out = &leaves;
        btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(region.min()), ToBt(region.max()));
        for (btDbvt& set : broadphase.m_sets)
            if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, stack, collect);
    }

    // Walks both trees of the broadphase front to back along the ray; `fn(slot, limit)`
    // tests a leaf and returns the new limit, so boxes beyond the nearest hit are skipped.
    template <class Fn>
    void LeavesOnRay(Vector3 origin, Vector3 dir, float length, Fn&& fn) {
        Vector3 inv;
        for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        auto entry = [&](const btDbvtNode* n) {
            const btVector3& lo = n->volume.Mins();
            const btVector3& hi = n->volume.Maxs();
            float t0 = 0.0f, t1 = length;
            for (int i = 0; i < 3; ++i) {
                float a = (lo[i] - origin[i]) * inv[i], b = (hi[i] - origin[i]) * inv[i];
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
            }
            return t0 <= t1 ? t0 : -1.0f;
        };
        rayStack.clear();
        for (btDbvt& set : broadphase.m_sets)
            if (set.m_root && entry(set.m_root) >= 0.0f) rayStack.push_back({set.m_root, 0.0f});
        while (!rayStack.empty()) {
            auto [node, t] = rayStack.back();
            rayStack.pop_back();
            if (t > length) continue;
            if (node->isleaf()) {
                auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
                length = fn(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex(),
                            length);
                continue;
            }
            float ta = entry(node->childs[0]), tb = entry(node->childs[1]);
            const btDbvtNode* a = node->childs[0];
            const btDbvtNode* b = node->childs[1];
            if (ta >= 0.0f && tb >= 0.0f && tb < ta) std::swap(a, b), std::swap(ta, tb);
            // Farther child first on the stack, so the nearer one is opened next.
            if (tb >= 0.0f) rayStack.push_back({b, tb});
            if (ta >= 0.0f) rayStack.push_back({a, ta});
        }
    }

    // --- contacts -------------------------------------------------------------------------

    bool MayTouch(const Slot& a, const Slot& b) const {
        if (!a.body && !b.body) return false;          // a contact needs a body on one side
        if (a.body && a.body == b.body) return false;  // parts of one body never touch
        return a.collider->gameObject() != b.collider->gameObject();
    }

    void FindContacts() {
        nextContacts.clear();
        for (size_t ti = 0; ti < slots.size(); ++ti) {
            Slot& t = *slots[ti];
            if (!t.collider || !t.trigger) continue;
            LeavesIn(t.shape.bounds());
            for (int32_t oi : leaves) {
                if (oi == static_cast<int32_t>(ti)) continue;
                Slot& o = *slots[static_cast<size_t>(oi)];
                if (o.trigger && oi < static_cast<int32_t>(ti)) continue;  // found from its side
                if (!MayTouch(t, o) || !shapes::Overlap(t.shape, o.shape)) continue;
                int32_t a = std::min<int32_t>(static_cast<int32_t>(ti), oi);
                int32_t b = std::max<int32_t>(static_cast<int32_t>(ti), oi);
                nextContacts.push_back({a, b});
            }
        }
        std::sort(nextContacts.begin(), nextContacts.end());
    }

    // Compares the new contacts with the last step's and lists the events.
    void Diff() {
        events.clear();
        size_t i = 0, j = 0;
        auto event = [&](const Contact& c, int32_t index, ContactEvent kind) {
            events.push_back({c.a, c.b, slots[static_cast<size_t>(c.a)]->generation,
                              slots[static_cast<size_t>(c.b)]->generation, index, kind, c.toldA,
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
            if (!c.isAlive()) continue;
            const HookTable& h = c.type().hooks;
            HookTable::TriggerFn fn = kind == ContactEvent::Enter  ? h.triggerEnter
                                      : kind == ContactEvent::Stay ? h.triggerStay
                                                                   : h.triggerExit;
            if (fn) fn(c, other);
        }
    }

    void Dispatch() {
        ++dispatchDepth;
        for (size_t k = 0; k < events.size(); ++k) {
            Event e = events[k];
            if (!Live(e.a, e.genA) || !Live(e.b, e.genB)) continue;
            Collider& a = *slots[static_cast<size_t>(e.a)]->collider;
            Collider& b = *slots[static_cast<size_t>(e.b)]->collider;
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
            Collider* a = slots[static_cast<size_t>(c.a)]->collider;
            Collider* b = slots[static_cast<size_t>(c.b)]->collider;
            bool toldA = c.toldA, toldB = c.toldB;  // `c` may move while hooks run
            if (a && b && toldA) Tell(*a, *b, ContactEvent::Exit);
            a = slots[static_cast<size_t>(contacts[k].a)]->collider;
            b = slots[static_cast<size_t>(contacts[k].b)]->collider;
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
    impl_->Sync(false);
    impl_->FindContacts();
    impl_->Diff();
    impl_->Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(false);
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
        m.slots.push_back(std::make_unique<Impl::Slot>());
    }
    Impl::Slot& s = *m.slots[static_cast<size_t>(index)];
    s.collider = &c;
    ++s.generation;
    s.synced = false;
    s.body = Impl::BodyOf(c);
    s.object.setCollisionShape(&m.placeholder);
    s.object.setUserIndex(index);
    s.object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Group 1, mask 0: the broadphase keeps no pairs; queries walk its tree.
    m.world.addCollisionObject(&s.object, 1, 0);
    c.slot_ = index;
    ++m.addedSinceRebuild;
    m.Refresh(s);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.slot_ < 0) return;
    Impl& m = *impl_;
    int32_t index = c.slot_;
    m.EndContactsOf(index);
    Impl::Slot& s = *m.slots[static_cast<size_t>(index)];
    m.world.removeCollisionObject(&s.object);
    s.collider = nullptr;
    c.slot_ = -1;
    m.freeSlots.push_back(index);
}

void PhysicsWorld::MarkChanged(Collider& c) {
    if (c.slot_ >= 0) impl_->Refresh(*impl_->slots[static_cast<size_t>(c.slot_)]);
}

void PhysicsWorld::MarkBodiesChanged() {
    impl_->bodiesChanged = true;
}

WorldShape PhysicsWorld::SyncedShape(const Collider& c) const {
    if (c.slot_ < 0) return c.ComputeWorldShape();
    return impl_->slots[static_cast<size_t>(c.slot_)]->shape;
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
    m.LeavesOnRay(origin, dir, best, [&](int32_t i, float limit) {
        const Impl::Slot& s = *m.slots[static_cast<size_t>(i)];
        float t;
        Vector3 n;
        if (shapes::Raycast(s.shape, origin, dir, limit, t, n) && (bestSlot < 0 || t < best) &&
            ((layerMask >> (s.collider->gameObject()->layer() & 31)) & 1)) {
            best = t;
            bestSlot = i;
            bestNormal = n;
            return t;
        }
        return limit;
    });
    if (bestSlot < 0) return false;
    Collider* c = m.slots[static_cast<size_t>(bestSlot)]->collider;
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
    m.LeavesOnRay(origin, dir, limit, [&](int32_t i, float length) {
        const Impl::Slot& s = *m.slots[static_cast<size_t>(i)];
        if (!((layerMask >> (s.collider->gameObject()->layer() & 31)) & 1)) return length;
        float t;
        Vector3 n;
        if (shapes::Raycast(s.shape, origin, dir, length, t, n)) {
            Collider* c = s.collider;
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
    m.LeavesIn({center, {radius, radius, radius}});
    for (int32_t i : m.leaves) {
        const Impl::Slot& s = *m.slots[static_cast<size_t>(i)];
        if (!((layerMask >> (s.collider->gameObject()->layer() & 31)) & 1)) continue;
        if (shapes::OverlapSphere(s.shape, center, radius)) out.push_back(s.collider);
    }
    return static_cast<int>(out.size());
}

void PhysicsWorld::SolidShapesIn(const Bounds& region, const Collider* except,
                                 std::vector<WorldShape>& out) {
    out.clear();
    Impl& m = *impl_;
    m.LeavesIn(region);
    for (int32_t i : m.leaves) {
        const Impl::Slot& s = *m.slots[static_cast<size_t>(i)];
        if (s.collider != except && !s.trigger) out.push_back(s.shape);
    }
}

}  // namespace host
