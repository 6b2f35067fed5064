#pragma once
// Connects the model's seams (model/model_hooks.h) to the subsystems that
// own them; the only place that does.
void InstallModelHooks();
