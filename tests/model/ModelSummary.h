// A compact text summary of an imported model (joints, roles, clips, vertices, triangles), used to hold
// the importer to a recorded result: numbers are rounded so that float noise does not show, and two
// summaries are compared token by token with a small tolerance on the numbers.
#pragma once

#include <string>

#include "platform/model/Model.h"

namespace peek {

// The summary of `model` as imported (before roles are matched), followed by the joints `roles` match
// in it ("roles none: <why>" when it does not fit them).
std::string SummariseModel(const Model& model, const JointRoles& roles);

// Empty when the two summaries agree; otherwise the first line that differs, from both sides.
std::string CompareSummaries(const std::string& expected, const std::string& actual);

}  // namespace peek
