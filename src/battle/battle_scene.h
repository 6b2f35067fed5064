#pragma once
// The battle's scene objects: the camera, the field (walls, lines,
// backgrounds), the shooter and its input, the unit queue's templates and
// pool, the block templates and pool, the HUD texts, and the battle manager
// with every reference it reads.

class GameManager;
class Scene;

GameManager& BuildBattleScene(Scene& scene);
