/*
 * Keeps the single scene and drives each frame of the world it shows. update sweeps sprites
 * flagged as removed around the collision layer's advance and the sprites' own updates. render
 * clears to the background colour, draws background tilemaps with per-layer scroll speeds, then
 * the sprites inside the window in z order 0 to 9, then foreground tilemaps. The camera setters
 * turn camx and camy into screen offsets that stop at the map's edges once a collision layer
 * exists. Adding puts a sprite in both the scene's list and the collision layer's, through a
 * member pointer; removing only sets a flag until the next sweep.
 */
#include "quarn/Scene.h"

#include <algorithm>
#include <cmath>

#include "quarn/Game.h"
#include "quarn/Painter.h"

namespace quarn {

// Filled by get_the on first call and emptied by resetStatics.
Morv::TheOne<Scene> Scene::the;

namespace {

// The running game's window size; 0 before any game exists.
int32_t gameWidth() {
    auto game = Game::get_the();
    return game ? game->width : 0;
}

int32_t gameHeight() {
    auto game = Game::get_the();
    return game ? game->height : 0;
}

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2.
double nearest(double v) {
    return std::floor(v + 0.5);
}

// The camera centres on v but shows nothing outside 0..mapSize.
int32_t cameraOffset(int32_t v, int32_t window, double mapSize) {
    // With v 500, window 320 and map 1000, max(0, 340) is 340 and min(680, 340) keeps 340; v 900
    // is held at 680 and v 50 at 0.
    int32_t offset = static_cast<int32_t>(
        std::trunc(std::min(mapSize - window, std::max(0.0, v - window * 0.5))));
    // A window wider than the map makes mapSize - window negative (320 over 200 gives -120); the
    // offset is pinned to 0 instead.
    if (window > mapSize) offset = 0;
    return offset;
}

}  // namespace

Scene::Scene()
    : backgroundColor(Color::fromBytes(0, 0, 0)),
      camx(0),
      camy(0),
      screenOffsetX(0),
      screenOffsetY(0),
      dirtySprites(false) {
    // Not virtual dispatch: a subclass is not built yet, and the base setters are what we want.
    Scene::set_camx(0);
    Scene::set_camy(0);
}

std::shared_ptr<Scene> Scene::get_the() {
    // Later calls return this same scene until resetStatics clears the holder.
    if (!the) the.keep(std::make_shared<Scene>());
    return the.shared();
}

void Scene::resetStatics() {
    the = nullptr;
}

double Scene::getHeight() {
    if (!collisionLayer) return 0;
    auto map = collisionLayer->getMap();
    // Map size in pixels, rows times tile height; the cast comes before the multiply.
    return static_cast<double>(map->getHeight()) * map->getTileset()->TILE_HEIGHT;
}

double Scene::getWidth() {
    if (!collisionLayer) return 0;
    auto map = collisionLayer->getMap();
    return static_cast<double>(map->getWidth()) * map->getTileset()->TILE_WIDTH;
}

int32_t Scene::set_camx(int32_t value) {
    camx = value;
    // Without a collision layer there is no map size to clamp to, so the offset follows the camera
    // exactly. setColissionMap does not recompute offsets, so the camera is set again after it for
    // the clamp to apply.
    screenOffsetX = collisionLayer ? cameraOffset(value, gameWidth(), getWidth()) : value;
    return value;
}

int32_t Scene::set_camy(int32_t value) {
    camy = value;
    screenOffsetY = collisionLayer ? cameraOffset(value, gameHeight(), getHeight()) : value;
    return value;
}

void Scene::update() {
    // Sweeps removals made since the last frame before the layer advances.
    cleanSprites();
    if (collisionLayer) {
        // Hands over the visible horizontal span: offset 340 and width 320 give 340 to 660.
        collisionLayer->advance(screenOffsetX, static_cast<double>(screenOffsetX) + gameWidth());
    }
    // Sweeps again so that sprites flagged by this point are not updated.
    cleanSprites();
    // Sprites added during an update are updated in this same pass; the length is re-read.
    for (size_t i = 0; i < sprites.size(); ++i) {
        // A copy rather than a reference: a sprite added during s->update() can reallocate the
        // vector.
        std::shared_ptr<Sprite> s = sprites[i];
        s->update();
    }
    cleanSprites();
}

void Scene::cleanSprites() {
    if (!dirtySprites) return;
    // Drops each sprite whose removed flag is set, then has the collision layer sweep its own
    // lists.
    std::erase_if(sprites, [](const std::shared_ptr<Sprite>& s) { return s->removed; });
    if (collisionLayer) collisionLayer->cleanSprites();
}

void Scene::renderLayers(const std::shared_ptr<Painter>& painter, const Tilemaps& maps,
                         const std::vector<double>& speeds) {
    const int32_t w = gameWidth();
    const int32_t h = gameHeight();
    for (size_t i = 0; i < maps.size(); ++i) {
        // A layer with no speed of its own moves at 1, with the camera. Speed 0.5 at offset 340
        // translates by -170 and asks the map to render from x 170.
        double s = i < speeds.size() ? speeds[i] : 1.0;
        painter->translate(nearest(-screenOffsetX * s), nearest(-screenOffsetY * s));
        maps[i]->render(painter, static_cast<int32_t>(std::trunc(screenOffsetX * s)),
                        static_cast<int32_t>(std::trunc(screenOffsetY * s)), w, h);
    }
}

void Scene::render(const std::shared_ptr<Painter>& painter) {
    // Translation is reset so the clear covers the whole screen and not a shifted part.
    painter->translate(0, 0);
    painter->setColor(backgroundColor);
    painter->clear();
    renderLayers(painter, backgrounds, backgroundSpeeds);
    // Sprites are drawn in world coordinates moved by the camera's screen offset.
    painter->translate(-screenOffsetX, -screenOffsetY);
    // The x order is what lets the window culling below stop early.
    sort(sprites);
    const double left = screenOffsetX;
    const double right = static_cast<double>(screenOffsetX) + gameWidth();
    // The list is sorted by x, so once a sprite starts right of the window all later ones do.
    size_t first = 0;
    while (first < sprites.size() && sprites[first]->x + sprites[first]->width <= left) ++first;
    // Ten passes over the visible sprites, lower z first, so higher z paints over; a z outside 0
    // to 9 is never drawn.
    for (int32_t layer = 0; layer <= 9; ++layer) {
        // A sprite starting exactly on the right edge is still drawn.
        for (size_t i = first; i < sprites.size() && sprites[i]->x <= right; ++i) {
            if (sprites[i]->z == layer) sprites[i]->render(painter);
        }
    }
    // Foregrounds come after the sprites, so they cover them.
    renderLayers(painter, foregrounds, foregroundSpeeds);
}

bool Scene::collidesSprite(const std::shared_ptr<Sprite>& sprite) {
    // Without a collision map nothing collides.
    return collisionLayer ? collisionLayer->collidesSprite(sprite) : false;
}

bool Scene::collidesPoint(const std::shared_ptr<math::Vector2>& point) {
    return collisionLayer ? collisionLayer->collidesPoint(point) : false;
}

void Scene::sort(Sprites& list) {
    CollisionLayer::sortByX(list);
}

int32_t Scene::countOthers() {
    return collisionLayer ? collisionLayer->countOthers() : 0;
}
int32_t Scene::countProjectiles() {
    return collisionLayer ? collisionLayer->countProjectiles() : 0;
}
int32_t Scene::countEnemies() {
    return collisionLayer ? collisionLayer->countEnemies() : 0;
}
int32_t Scene::countHeroes() {
    return collisionLayer ? collisionLayer->countHeroes() : 0;
}

// Each getter gives nullptr when there is no collision layer.
std::shared_ptr<Sprite> Scene::getOther(int32_t index) {
    return collisionLayer ? collisionLayer->getOther(index) : nullptr;
}
std::shared_ptr<Sprite> Scene::getProjectile(int32_t index) {
    return collisionLayer ? collisionLayer->getProjectile(index) : nullptr;
}
std::shared_ptr<Sprite> Scene::getEnemy(int32_t index) {
    return collisionLayer ? collisionLayer->getEnemy(index) : nullptr;
}
std::shared_ptr<Sprite> Scene::getHero(int32_t index) {
    return collisionLayer ? collisionLayer->getHero(index) : nullptr;
}

// Only a flag: the list is left untouched until cleanSprites, so loops walking it stay valid.
void Scene::markRemoved(const std::shared_ptr<Sprite>& sprite) {
    sprite->removed = true;
    dirtySprites = true;
}

void Scene::removeOther(const std::shared_ptr<Sprite>& sprite) {
    markRemoved(sprite);
}
void Scene::removeProjectile(const std::shared_ptr<Sprite>& sprite) {
    markRemoved(sprite);
}
void Scene::removeEnemy(const std::shared_ptr<Sprite>& sprite) {
    markRemoved(sprite);
}
void Scene::removeHero(const std::shared_ptr<Sprite>& sprite) {
    markRemoved(sprite);
}

void Scene::add(const std::shared_ptr<Sprite>& sprite,
                void (CollisionLayer::*addToLayer)(const std::shared_ptr<Sprite>&)) {
    // Clearing the flag lets a sprite marked and then re-added before the next sweep survive that
    // sweep.
    sprite->removed = false;
    // Without a collision layer the sprite goes only into the scene's list.
    if (collisionLayer) (collisionLayer.get()->*addToLayer)(sprite);
    sprites.push_back(sprite);
}

void Scene::addOther(const std::shared_ptr<Sprite>& sprite) {
    add(sprite, &CollisionLayer::addOther);
}
void Scene::addProjectile(const std::shared_ptr<Sprite>& sprite) {
    add(sprite, &CollisionLayer::addProjectile);
}
void Scene::addEnemy(const std::shared_ptr<Sprite>& sprite) {
    add(sprite, &CollisionLayer::addEnemy);
}
void Scene::addHero(const std::shared_ptr<Sprite>& sprite) {
    add(sprite, &CollisionLayer::addHero);
}

void Scene::setColissionMap(const std::shared_ptr<Tilemap>& tilemap) {
    // Replaces any earlier collision layer; the scene's own sprite list is left as it is.
    collisionLayer = std::make_shared<CollisionLayer>(tilemap);
}

void Scene::addForegroundTilemap(const std::shared_ptr<Tilemap>& tilemap, double speed) {
    // Speeds are kept parallel to the maps, so index i of one belongs to index i of the other.
    foregrounds.push_back(tilemap);
    foregroundSpeeds.push_back(speed);
}

void Scene::addBackgroundTilemap(const std::shared_ptr<Tilemap>& tilemap, double speed) {
    backgrounds.push_back(tilemap);
    backgroundSpeeds.push_back(speed);
}

void Scene::setBackgroundColor(const Color& color) {
    backgroundColor = color;
}

void Scene::clearTilemaps() {
    backgrounds = Tilemaps();
    foregrounds = Tilemaps();
    backgroundSpeeds = std::vector<double>();
    foregroundSpeeds = std::vector<double>();
}

void Scene::clear() {
    // Camera, offsets and background colour are kept; only the world's content goes.
    collisionLayer = nullptr;
    clearTilemaps();
    sprites = Sprites();
}

}  // namespace quarn
