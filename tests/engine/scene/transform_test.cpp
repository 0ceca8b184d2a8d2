// Transforms: Euler angles both ways and world placement through rotated, scaled parents.
#include <glm/gtc/matrix_transform.hpp>

#include "scene_fixture.h"

namespace scene_test {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(SceneTest, EulerAnglesReadBackAsSet) {
    const glm::vec3 cases[] = {{0.0F, 0.0F, 0.0F},       {-7.2102F, 3.5063F, 0.0F}, {30.0F, -120.0F, 45.0F},
                               {-80.0F, 170.0F, -10.0F}, {0.0F, 180.0F, 0.0F},      {10.0F, 0.0F, 180.0F}};
    platform::Transform& transform = Root().AddChild("Camera").GetTransform();
    for (const glm::vec3& angles : cases) {
        transform.SetEulerDegrees(angles);
        SCOPED_TRACE(testing::Message() << angles.x << " " << angles.y << " " << angles.z);
        ExpectNear(transform.EulerDegrees(), angles);
    }
    // Heading, then pitch, then roll: a camera pitched down 30 degrees and turned 90 looks along +x, tilted
    // down.
    transform.SetEulerDegrees({30.0F, 90.0F, 0.0F});
    const glm::vec3 forward = glm::mat3_cast(transform.local_rotation) * glm::vec3(0.0F, 0.0F, 1.0F);
    ExpectNear(forward, {0.866F, -0.5F, 0.0F});
}

TEST_F(SceneTest, WorldPlacementComposesParents) {
    platform::Node& parent = Root().AddChild("Parent");
    parent.GetTransform().local_position = {10.0F, 0.0F, 0.0F};
    parent.GetTransform().SetEulerDegrees({0.0F, 90.0F, 0.0F});
    parent.GetTransform().local_scale = glm::vec3(2.0F);
    platform::Node& child = parent.AddChild("Child");
    child.GetTransform().local_position = {0.0F, 0.0F, 1.0F};

    // 90 degrees about y turns +z into +x; the parent's scale doubles the offset.
    ExpectNear(child.GetTransform().WorldPosition(), {12.0F, 0.0F, 0.0F});
    child.GetTransform().SetWorldPosition({10.0F, 4.0F, 0.0F});
    ExpectNear(child.GetTransform().local_position, {0.0F, 2.0F, 0.0F});
    ExpectNear(child.GetTransform().WorldPosition(), {10.0F, 4.0F, 0.0F});
}

}  // namespace
}  // namespace scene_test
