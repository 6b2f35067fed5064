/*
 * Builds a small playable field by hand, so that shooter tests can run without the whole battle.
 * SetUp resets the statics, creates camera, walls, ball prefabs, player and input manager in the
 * harness's scene, and fills in the numbers the player needs. Tests then load a volley with
 * LoadVolley and either aim through PressAim and MoveAim, which turn an angle into a screen point,
 * or place a ball directly with FlyingBall. ShownDots, DotShown and DotAt read the aiming dots
 * back.
 */
#pragma once
// A 9:16 battle field for the shooter's tests: camera of size 5 at the
// origin, the four walls, the shooter at (0, -2.95) and the swipe input, on
// the headless engine at 60 frames a second.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/ball.h"
#include "battle/ball_prefabs.h"
#include "battle/game_manager.h"
#include "battle/input_manager.h"
#include "battle/player.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/pool/object_pool.h"
#include "platform/testing/input_driver.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"

class ShooterTest : public ::testing::Test {
  protected:
    // A ninth of the field's width: 5.625 / 9 = 0.625. Walls, balls and blocks are sized from it.
    static constexpr float kStep = 0.625f;
    static constexpr float kTopY = 3.2f;
    // The floor box is 0.15625 thick, so its upper face is at -3.128125 + 0.078125 = -3.05, a
    // tenth below the shooter.
    static constexpr float kFloorY = -3.128125f;
    static constexpr float kSideX = 2.8125f;
    static constexpr Vector2 kShooterAt{0.0f, -2.95f};

    UiHarness h;
    Camera* camera = nullptr;
    Player* player = nullptr;
    InputManager* input = nullptr;
    GameObject* floor = nullptr;
    GameObject* topWall = nullptr;

    void SetUp() override {
        // Statics are cleared before any object is created, so nothing built below sees the state
        // of an earlier test.
        GameManager::ResetStatics();
        Player::ResetStatics();
        InputManager::ResetStatics();
        Physics2D::ResetForTests();
        Screen::SetResolution(1080, 1920);

        Scene& scene = h.scene();
        GameObject& cam = scene.CreateGameObject("Main Camera");
        cam.tag = "MainCamera";
        camera = &cam.AddComponent<Camera>();
        BuildSpriteManager(scene);

        // A camera of size 5 shows 10 units of height; at 9:16 that makes 10 * 9 / 16 = 5.625
        // units of width.
        const float w = 5.625f, hgt = 10.0f;
        topWall = &Wall("TopWall", {0.0f, kTopY}, {w + 1.0f, 0.25f * kStep}, "Untagged");
        floor = &Wall("BottomWall", {0.0f, kFloorY}, {w + 1.0f, 0.25f * kStep}, "Floor");
        Wall("LeftWall", {-kSideX, 0.0f}, {0.25f * kStep, hgt + 1.0f}, "Side");
        Wall("RightWall", {kSideX, 0.0f}, {0.25f * kStep, hgt + 1.0f}, "Side");
        // The second argument comes to (-3.4375, 3.2), so its y is the line of the top wall.
        Physics2D::SetGrid(kStep, {-3.75f + 0.5f * kStep, 2.8875f + 0.5f * kStep});

        RegisterBallPrefabs(scene);
        GameObject& pgo = BuildPlayer(scene, nullptr);
        player = pgo.GetComponent<Player>();
        // Multiplies the scale the builder chose instead of replacing it, which keeps the player's
        // own proportions.
        pgo.transform().localScale = pgo.transform().localScale * kStep;
        pgo.transform().SetPosition(Vector3(kShooterAt));
        Player::topEnd = kTopY;
        // The side ends are the inner faces of the walls, half a wall thickness in from the
        // centre: -2.8125 + 0.078125 = -2.734375.
        player->leftEnd = -kSideX + 0.125f * kStep;
        player->rightEnd = kSideX - 0.125f * kStep;
        player->bottomWall = floor->handle();
        player->ScreenRect = Rect{-w / 2, -5.0f, w, hgt};
        player->Speed = 10.0f;
        player->SpawnFrequency = 0.25f;
        player->BallScale = kStep;
        player->SetUpTrajectoryDots();

        GameObject& igo = scene.CreateGameObject("InputManager");
        input = &igo.AddComponent<InputManager>();
        input->player = player;
        h.Step(1);
    }

    void TearDown() override {
        // The harness is a member, so its scene is still alive here and is destroyed only after
        // the statics are cleared.
        InputManager::ResetStatics();
        GameManager::ResetStatics();
        Player::ResetStatics();
    }

    GameObject& Wall(const char* name, Vector2 at, Vector2 size, const char* tag) {
        GameObject& go = h.scene().CreateGameObject(name);
        go.tag = tag;
        go.transform().SetPosition(Vector3(at));
        // The object's scale is left alone and `at` is its centre, so `size` is in world units.
        // The scene owns the object.
        go.AddComponent<BoxCollider2D>().size = size;
        return go;
    }

    // A block-sized "Hitable" box (no block behind it).
    GameObject& Box(Vector2 at, float side = 0.9f * kStep) {
        return Wall("Box", at, {side, side}, "Hitable");
    }

    // Loads a volley of n balls as the battle does before a volley.
    void LoadVolley(int n, int power = 3, int rank = 7) {
        // The order matters: open a new list of balls, fill it, then start the turn.
        player->SetUpNewBalls();
        for (int i = 0; i < n; ++i) player->AddBall(power, rank);
        player->StartTurn();
    }

    // Shares its name with the Screen class. SetUp can still write Screen::SetResolution, because
    // a name before :: is never looked up as a function.
    Vector2 Screen(Vector2 world) { return camera->WorldToScreen(Vector3(world)); }
    // The pointer 2 units from the shooter at that angle (90 is up).
    Vector2 AimPoint(float degrees, float dist = 2.0f) {
        const float r = degrees * Mathf::Deg2Rad;
        // For 30 degrees this is the world point (1.732, -1.95), turned into pixels for the input
        // driver.
        return Screen(kShooterAt + Vector2(std::cos(r), std::sin(r)) * dist);
    }
    void PressAim(float degrees) {
        Vector2 p = AimPoint(degrees);
        h.PressAt(p.x, p.y);
    }
    void MoveAim(float degrees) {
        Vector2 p = AimPoint(degrees);
        h.MoveTo(p.x, p.y);
    }

    // A ball placed by hand, flying.
    Ball& FlyingBall(Vector2 at, Vector2 dir, float speed = 10.0f) {
        // Each call loads a fresh one-ball volley, and the ball's speed is set by hand, so it
        // flies without the shooter firing it.
        LoadVolley(1);
        Ball& b = *player->balls.back().Get();
        b.transform().SetPosition(Vector3(at));
        b.Direction = Vector3(dir);
        b.Speed = speed;
        return b;
    }

    std::vector<GameObject*> ShownDots() const {
        std::vector<GameObject*> out;
        for (auto& d : player->trajectoryDots)
            if (d.Get() && d.Get()->activeSelf()) out.push_back(d.Get());
        return out;
    }
    // Needs an index below the number of dots and a dot that still exists; the handle is not
    // checked, unlike in ShownDots.
    bool DotShown(size_t i) const { return player->trajectoryDots[i].Get()->activeSelf(); }
    Vector3 DotAt(size_t i) const {
        return player->trajectoryDots[i].Get()->transform().position();
    }
};
