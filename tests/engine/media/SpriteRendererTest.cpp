/*
 * Loads small scenes from text and checks the look a SpriteRenderer ends up with, including when
 * another component repaints it through a MaterialRef. Painter is a component type of this test
 * only, so the fixture registers it before a scene names it; otherwise the loader would not know
 * the type. The second test reads the errors that the same loading path collects.
 */
#include "engine/core/Registration.h"
#include "engine/media/SpriteRenderer.h"

#include "tests/engine/media/MediaFixture.h"

namespace hr {
namespace {

/// Paints another object's material, as a garage screen does to the truck on show.
struct Painter : Component {
    MaterialRef target;
    static void Register(Registry& r) { r.Component<Painter>("Painter").Field("target", &Painter::target); }
};

class SpriteRendererTest : public MediaFixture {
  protected:
    SpriteRendererTest() { Painter::Register(engine.registry); }
};

TEST_F(SpriteRendererTest, LoadsItsLookAndTheMainTextureWinsOverTheSprite) {
    ASSERT_TRUE(LoadScene(R"({ "objects": [
        { "name": "Truck", "components": [
            { "type": "SpriteRenderer", "sprite": "truck_plain", "shape": "circle", "color": "#ff8000",
              "size": [2, 5], "sortingOrder": 3, "material": { "_MainTex": "truck_red", "_Dirt": "mud" } } ] },
        { "name": "Garage", "components": [ { "type": "Painter", "target": "/Truck" } ] } ] })"))
        << Errors();
    auto* r = Live().Find("/Truck")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(r->shape, SpriteShape::Circle);
    EXPECT_EQ(r->size, Vec2(2, 5));
    EXPECT_EQ(r->sortingOrder, 3);
    // Hex 80 is 128, so green is 128/255, about 0.502 and not exactly one half.
    EXPECT_FLOAT_EQ(r->color.g, 128 / 255.0f);
    EXPECT_EQ(r->Picture(), "truck_red");
    EXPECT_EQ(r->material.GetTexture("_Dirt"), "mud");
    EXPECT_EQ(r->material.GetTexture("_Bump"), "");

    Painter* painter = Live().Find("/Garage")->GetComponent<Painter>();
    ASSERT_TRUE(painter->target);
    painter->target->SetTexture(Material::kMainTexture, "truck_blue");
    EXPECT_EQ(r->Picture(), "truck_blue");
    // The literal names the same slot as kMainTexture, and an empty name there counts as no
    // picture, so Picture() falls back to the sprite field.
    r->material.SetTexture("_MainTex", "");
    EXPECT_EQ(r->Picture(), "truck_plain") << "with no main texture the sprite is drawn";

    engine.Destroy(r->Object());
    // The frame lets the destruction take effect. The painter sits on another object, so it can
    // still be read afterwards.
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(painter->target) << "the reference lets go of a destroyed renderer";
}

TEST_F(SpriteRendererTest, BadLookDataIsReported) {
    EXPECT_FALSE(LoadScene(R"({ "objects": [
        { "name": "A", "components": [ { "type": "SpriteRenderer", "shape": "triangle", "material": { "_MainTex": 4 } } ] },
        { "name": "B", "components": [ { "type": "Painter", "target": "/A" } ] },
        { "name": "C", "components": [ { "type": "Painter", "target": "/B" } ] } ] })"));
    const std::string all = Errors();
    EXPECT_NE(all.find("/A: SpriteRenderer.shape: expected one of box, circle"), std::string::npos) << all;
    EXPECT_NE(all.find("/A: SpriteRenderer.material._MainTex: expected a picture name"), std::string::npos)
        << all;
    EXPECT_NE(all.find("/C: Painter.target: object '/B' has no SpriteRenderer"), std::string::npos) << all;
    // Two bad fields on A and the wrong target on C make three. B adds none, because A does name a
    // SpriteRenderer even though its fields are bad.
    EXPECT_EQ(errors.size(), 3u) << all;
}

}  // namespace
}  // namespace hr
