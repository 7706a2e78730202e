/*
 * Advances the sprites of four groups (heroes, enemies, projectiles and others) by one frame over
 * one tilemap. advance sorts each group by x, moves every sprite, and then calls both sprites' hit
 * hooks for each pair whose boxes meet. Enemies are tested against heroes and projectiles,
 * projectiles against heroes, and others against all four groups. Heroes are never tested against
 * heroes, nor enemies against enemies. A colliding sprite whose move ends inside a solid tile is
 * walked back along its pixel line by line, which climbs low steps and reports the side struck
 * through hitFrom.
 */
#include "quarn/CollisionLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace quarn {

namespace {

double nearest(double v) {
    // Halves round upward: 2.5 becomes 3 and -2.5 becomes -2.
    return std::floor(v + 0.5);
}

// Removes only the first match; a sprite that is not present leaves the group unchanged.
void removeFirst(CollisionLayer::Sprites& group, const std::shared_ptr<Sprite>& sprite) {
    auto it = std::find(group.begin(), group.end(), sprite);
    if (it != group.end()) group.erase(it);
}

void sweep(CollisionLayer::Sprites& group) {
    // The remaining sprites keep their order, so the x sort survives a sweep.
    std::erase_if(group, [](const std::shared_ptr<Sprite>& s) { return s->removed; });
}

std::shared_ptr<Sprite> at(const CollisionLayer::Sprites& group, int32_t index) {
    // An out-of-range index yields null instead of throwing.
    if (index < 0 || index >= static_cast<int64_t>(group.size())) return nullptr;
    return group[static_cast<std::size_t>(index)];
}

// Each sprite of group whose box meets r (a copy of sprite's box) and sprite hit each other, the
// group's one first. The group's length is re-read after every pair, as hooks may change it.
void hitEach(CollisionLayer::Sprites& group, const std::shared_ptr<Sprite>& sprite,
             const Rectangle& r, bool skipSprite) {
    for (size_t j = 0; j < group.size(); ++j) {
        if (skipSprite && group[j] == sprite) continue;
        if (group[j]->collisionRect()->collision(r)) {
            // Holds the sprite so that hooks which erase it from the group cannot destroy it
            // mid-call.
            std::shared_ptr<Sprite> other = group[j];
            other->hit(sprite);
            sprite->hit(other);
        }
    }
}

}  // namespace

CollisionLayer::CollisionLayer(std::shared_ptr<Tilemap> map_) : map(std::move(map_)) {}

void CollisionLayer::cleanSprites() {
    sweep(heroes);
    sweep(enemies);
    sweep(projectiles);
}

void CollisionLayer::advance(double xleft, double xright) {
    sortAllSprites();
    moveAllSprites(xleft, xright);

    // Hooks may add or remove sprites while we loop, so lengths are re-read and a pair is held
    // by references of our own while its hooks run.
    for (size_t i = 0; i < enemies.size(); ++i) {
        std::shared_ptr<Sprite> e = enemies[i];
        const Rectangle r = *e->collisionRect();
        hitEach(heroes, e, r, false);
        hitEach(projectiles, e, r, false);
    }
    for (size_t i = 0; i < projectiles.size(); ++i) {
        std::shared_ptr<Sprite> p = projectiles[i];
        const Rectangle r = *p->collisionRect();
        hitEach(heroes, p, r, false);
    }
    for (size_t i = 0; i < others.size(); ++i) {
        std::shared_ptr<Sprite> o = others[i];
        const Rectangle r = *o->collisionRect();
        // An other that meets another other is handled from both sides, so each of the two
        // sprites' hooks runs twice for that pair.
        for (Sprites* group : {&heroes, &enemies, &projectiles, &others})
            hitEach(*group, o, r, true);
    }
}

void CollisionLayer::moveAllSprites(double xleft, double xright) {
    moveSprites(heroes, xleft, xright);
    moveSprites(enemies, xleft, xright);
    moveSprites(projectiles, xleft, xright);
    moveSprites(others, xleft, xright);
}

void CollisionLayer::moveSprites(Sprites& sprites, double, double) {
    for (size_t i = 0; i < sprites.size(); ++i) {
        std::shared_ptr<Sprite> s = sprites[i];
        moveSprite(s);
    }
}

void CollisionLayer::moveSprite(const std::shared_ptr<Sprite>& s) {
    s->speedx += s->accx;
    s->speedy += s->accy;
    // Only positive speedy is capped; speedx and upward speeds are left unbounded.
    if (s->speedy > s->maxspeedy) s->speedy = s->maxspeedy;
    // Non-colliding sprites pass straight through solid tiles.
    if (!s->collides) {
        s->x += s->speedx;
        s->y += s->speedy;
        return;
    }
    double x0 = s->x;
    double y0 = s->y;
    double x1 = x0 + s->speedx;
    double y1 = y0 + s->speedy;
    // The sprite is placed at the destination first so that map->collides tests where the move
    // ends.
    s->x = x1;
    s->y = y1;
    // A move that ends free stands, even if it passed through a solid tile on the way.
    if (map->collides(s)) line(x0, y0, x1, y1, s);
}

bool CollisionLayer::climb(const std::shared_ptr<Sprite>& s) {
    for (int lift = 0; lift < 3; ++lift) {
        // A failed climb leaves the sprite three pixels higher, and both callers undo that with y
        // += 3.
        s->y -= 1;
        if (!map->collides(s)) return true;
    }
    return false;
}

void CollisionLayer::line(double xstart, double ystart, double xend, double yend,
                          const std::shared_ptr<Sprite>& s) {
    // Bresenham's line over rounded endpoints. The sprite is snapped to the rounded start so that
    // every tested position is a whole pixel.
    int64_t px = static_cast<int64_t>(nearest(xstart));
    int64_t py = static_cast<int64_t>(nearest(ystart));
    const int64_t tx = static_cast<int64_t>(nearest(xend));
    const int64_t ty = static_cast<int64_t>(nearest(yend));
    s->x = static_cast<double>(px);
    s->y = static_cast<double>(py);

    const int64_t dx = std::llabs(tx - px);
    const int64_t stepx = px < tx ? 1 : -1;
    const int64_t dy = -std::llabs(ty - py);
    const int64_t stepy = py < ty ? 1 : -1;
    // For a move from (0,0) to (3,1): dx is 3, dy is -1 and err is 2. The walk then visits (1,0),
    // (2,1) and (3,1).
    int64_t err = dx + dy;
    // A move to the right reports LEFT and a move to the left reports RIGHT; a move down reports
    // UP and a move up reports DOWN.
    const Direction wallSide = stepx == 1 ? Direction::LEFT : Direction::RIGHT;
    const Direction floorSide = stepy == 1 ? Direction::UP : Direction::DOWN;

    bool blockedHorizontally = false;
    for (;;) {
        if (px == tx && py == ty) {
            // Reaching the target pixel restores the exact fractional end point.
            s->x = xend;
            s->y = yend;
            return;
        }
        const int64_t e2 = 2 * err;
        // Both branches can fire in one pass, making a diagonal step; the x step is tested first.
        if (e2 > dy) {
            err += dy;
            px += stepx;
            s->x = static_cast<double>(px);
            if (map->collides(s)) {
                // A lift lasts only until the next vertical step sets y from py again.
                if (climb(s)) continue;
                // Undoes the three failed lifts and steps back to the last free column.
                s->y += 3;
                s->x -= static_cast<double>(stepx);
                s->hitFrom(wallSide);
                blockedHorizontally = true;
                break;
            }
        }
        if (e2 < dx) {
            err += dx;
            py += stepy;
            s->y = static_cast<double>(py);
            if (map->collides(s)) {
                // Steps back to the last free row. The code below then finishes the move
                // horizontally, since blockedHorizontally is still false.
                s->y -= static_cast<double>(stepy);
                s->hitFrom(floorSide);
                break;
            }
        }
    }

    if (blockedHorizontally) {
        // Finish vertically.
        if (py == ty) {
            s->y = yend;
            return;
        }
        // After a wall, the rest of the vertical travel continues straight at the blocked x until
        // it reaches ty or collides.
        for (int64_t y = py + stepy;; y += stepy) {
            s->y = static_cast<double>(y);
            if (map->collides(s)) {
                s->y -= static_cast<double>(stepy);
                s->hitFrom(floorSide);
                return;
            }
            if (y == ty) {
                s->y = yend;
                return;
            }
        }
    }

    // Finish horizontally, keeping any lift.
    if (px == tx) {
        s->x = xend;
        return;
    }
    // After a floor or ceiling hit, the rest of the horizontal travel continues at the reached
    // row, climbing steps as the main walk does.
    for (int64_t x = px + stepx;; x += stepx) {
        s->x = static_cast<double>(x);
        // climb runs only when the sprite already collides, so a free pixel is never lifted.
        if (map->collides(s) && !climb(s)) {
            s->y += 3;
            s->x -= static_cast<double>(stepx);
            s->hitFrom(wallSide);
            return;
        }
        if (x == tx) {
            s->x = xend;
            return;
        }
    }
}

bool CollisionLayer::collidesSprite(const std::shared_ptr<Sprite>& sprite) {
    return map->collides(sprite);
}

bool CollisionLayer::collidesPoint(const std::shared_ptr<math::Vector2>& point) {
    return map->collidesPoint(point);
}

void CollisionLayer::sortAllSprites() {
    sort(heroes);
    sort(enemies);
    sort(projectiles);
    sort(others);
}

void CollisionLayer::sort(Sprites& sprites) {
    // Only sorts by x.
    sortByX(sprites);
}

void CollisionLayer::sortByX(Sprites& sprites) {
    if (sprites.empty()) return;
    // Insertion sort: stable, allocates nothing, and next to linear on the nearly sorted lists
    // that one frame leaves for the next.
    for (size_t i = 1; i < sprites.size(); ++i) {
        // Sprites with equal x stay where they are, which keeps the sort stable.
        if (!(sprites[i]->x < sprites[i - 1]->x)) continue;
        std::shared_ptr<Sprite> moving = std::move(sprites[i]);
        size_t j = i;
        for (; j > 0 && moving->x < sprites[j - 1]->x; --j) sprites[j] = std::move(sprites[j - 1]);
        sprites[j] = std::move(moving);
    }
}

int32_t CollisionLayer::countOthers() {
    return static_cast<int32_t>(others.size());
}
int32_t CollisionLayer::countProjectiles() {
    return static_cast<int32_t>(projectiles.size());
}
int32_t CollisionLayer::countEnemies() {
    return static_cast<int32_t>(enemies.size());
}
int32_t CollisionLayer::countHeroes() {
    return static_cast<int32_t>(heroes.size());
}

std::shared_ptr<Sprite> CollisionLayer::getOther(int32_t index) {
    return at(others, index);
}
std::shared_ptr<Sprite> CollisionLayer::getProjectile(int32_t index) {
    return at(projectiles, index);
}
std::shared_ptr<Sprite> CollisionLayer::getEnemy(int32_t index) {
    return at(enemies, index);
}
std::shared_ptr<Sprite> CollisionLayer::getHero(int32_t index) {
    return at(heroes, index);
}

void CollisionLayer::removeOther(const std::shared_ptr<Sprite>& sprite) {
    removeFirst(others, sprite);
}
void CollisionLayer::removeProjectile(const std::shared_ptr<Sprite>& sprite) {
    removeFirst(projectiles, sprite);
}
void CollisionLayer::removeEnemy(const std::shared_ptr<Sprite>& sprite) {
    removeFirst(enemies, sprite);
}
void CollisionLayer::removeHero(const std::shared_ptr<Sprite>& sprite) {
    removeFirst(heroes, sprite);
}

void CollisionLayer::addOther(const std::shared_ptr<Sprite>& sprite) {
    others.push_back(sprite);
}
void CollisionLayer::addProjectile(const std::shared_ptr<Sprite>& sprite) {
    projectiles.push_back(sprite);
}
void CollisionLayer::addEnemy(const std::shared_ptr<Sprite>& sprite) {
    enemies.push_back(sprite);
}
void CollisionLayer::addHero(const std::shared_ptr<Sprite>& sprite) {
    heroes.push_back(sprite);
}

std::shared_ptr<Tilemap> CollisionLayer::getMap() {
    return map;
}

}  // namespace quarn
