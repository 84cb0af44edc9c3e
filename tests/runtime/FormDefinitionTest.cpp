/*
 * Feeds JSON form descriptions to the parser and checks the parsed form, its handler bindings and
 * the refusal of malformed input. Parsing and binding are separate steps: the parser keeps handler
 * names as text, and bindFormHandlers later looks them up in a table. Most inputs are built by a
 * helper that supplies a valid window, so that the rest of the text is what a test is about.
 */
#include "runtime/FormDefinition.h"

#include <gtest/gtest.h>

using runtime::parseFormDefinition;

namespace
{
    // The text passed in follows the window object directly, so it has to begin with a comma; the
    // closing brace is added here. The window always binds "onCreated", which therefore turns up
    // among the names of any form built this way.
    QByteArray withWindow(const char *rest)
    {
        return QByteArray(R"({"window": {"id": "0x52000009", "unit": "0x06000009", "rect": [1, 2, 3, 4],
                                "events": {"created": "onCreated"}})")
            + rest + "}";
    }

    TEST(FormDefinitionTest, AFormCarriesItsWindowMenuControlsAndBindings)
    {
        QString error;
        const auto form = parseFormDefinition(withWindow(R"(,
            "menu": [{"id": "0x26000001", "level": 0, "caption": "T"},
                     {"id": "0x26000002", "level": 1, "shortcut": 27, "flags": 2, "caption": "I", "handler": "onItem"}],
            "controls": [{"kind": "EditBox", "id": "0x16000001", "rect": [5, 6, 7, 8], "text": "x", "adjuster": true,
                          "events": {"adjusterStep": "onStep"}},
                         {"kind": "Label", "id": 369098754, "rect": [0, 0, 1, 1], "colour": "0x808000", "alignment": "right"}])"),
                                              &error);
        // Stops here on failure, because the form is dereferenced from the next line on.
        ASSERT_TRUE(form) << error.toStdString();
        EXPECT_EQ(form->id, 0x52000009u);
        EXPECT_EQ(form->selfUnit, 0x06000009u);
        EXPECT_EQ(form->rect, QRect(1, 2, 3, 4));
        ASSERT_EQ(form->menu.size(), 2u);
        EXPECT_EQ(form->menu[1].shortcut, 27);
        EXPECT_EQ(form->menu[1].flags, 2);
        ASSERT_NE(form->control(0x16000001), nullptr);
        EXPECT_TRUE(form->control(0x16000001)->adjuster);
        // Ids may be hex strings or plain numbers: 369098754 is 0x16000002.
        EXPECT_EQ(form->control(0x16000002)->colour, 0x808000u);
        EXPECT_EQ(form->control(0x16000002)->alignment, runtime::TextAlignment::Right);
        // The names come in the order window, menu, controls.
        EXPECT_EQ(runtime::formHandlerNames(*form), (std::vector<std::string>{"onCreated", "onItem", "onStep"}));
    }

    TEST(FormDefinitionTest, BindingNamesTheFirstHandlerThatIsNotInTheTable)
    {
        auto form = parseFormDefinition(
            withWindow(R"(, "controls": [{"kind": "SuperBtn", "id": "0x16000001", "rect": [0, 0, 1, 1],
                                                                     "events": {"clicked": "onMissing"}}])"),
            nullptr);
        ASSERT_TRUE(form);
        // Does nothing when called; only its presence in the table matters here.
        const runtime::Handler nothing = [](const runtime::HandlerArgs &) { return std::optional<bool>(); };
        std::string unknown;
        // The table has "onCreated", so the search goes on to the control and reports "onMissing".
        EXPECT_FALSE(runtime::bindFormHandlers(*form, {{"onCreated", nothing}}, &unknown));
        EXPECT_EQ(unknown, "onMissing");
        EXPECT_TRUE(runtime::bindFormHandlers(*form, {{"onCreated", nothing}, {"onMissing", nothing}}, &unknown));
        EXPECT_TRUE(form->binding(runtime::event::Created)->handler);
    }

    TEST(FormDefinitionTest, MalformedFormsAreRefused)
    {
        // Covers broken JSON, a missing window, bad numbers, a rectangle of three values, unknown
        // words, an empty handler name and wrong types. The grid asks for 3 fixed rows out of 2.
        const QByteArray cases[] = {
            "",
            "[]",
            "{",
            R"({"controls": []})",
            R"({"window": {"id": "x", "unit": "0x1", "rect": [0, 0, 1, 1]}})",
            R"({"window": {"id": "0x1", "unit": "0x1", "rect": [0, 0, 1]}})",
            R"({"window": {"id": "0x1", "unit": "0x1", "rect": [0, 0, 1, 1], "startPosition": "sideways"}})",
            R"({"window": {"id": "0x1", "unit": "0x1", "rect": [0, 0, 1, 1], "events": {"exploded": "h"}}})",
            R"({"window": {"id": "0x1", "unit": "0x1", "rect": [0, 0, 1, 1], "events": {"created": ""}}})",
            R"({"window": {"id": "0x1", "unit": "0x1", "rect": [0, 0, 1, 1], "escCloses": "yes"}})",
            withWindow(R"(, "controls": [{"kind": "Slider", "id": "0x2", "rect": [0, 0, 1, 1]}])"),
            withWindow(R"(, "controls": [{"kind": "Label", "id": "0x2", "rect": [0, 0, 1, 1], "text": 5}])"),
            withWindow(R"(, "controls": [{"kind": "CommonDlg", "id": "0x2", "rect": [0, 0, 1, 1]}])"),
            withWindow(
                R"(, "controls": [{"kind": "Grid", "id": "0x2", "rect": [0, 0, 1, 1], "grid": {"rows": 2, "fixedRows": 3}}])"),
            withWindow(R"(, "menu": [{"id": "0x2", "level": 1, "shortcut": 77, "caption": "x"}])"),
        };
        for (const QByteArray &json : cases)
        {
            SCOPED_TRACE(json.toStdString());
            QString error;
            EXPECT_FALSE(parseFormDefinition(json, &error));
            // A refusal must also say why, so an empty message fails as well.
            EXPECT_FALSE(error.isEmpty());
        }
    }
}
