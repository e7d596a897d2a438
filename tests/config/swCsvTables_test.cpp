#include "config/swCsvMgr.h"
#include "config/swCsvWriter.h"
#include "tests/config/CsvFixture.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CsvTables = CsvFixture;
using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

// Every table gets one row, and most values within a row differ, so a getter tied to the wrong
// column is likely to return a visibly wrong value. The ids also differ from 0, the value a
// missing record would give.
TEST_F(CsvTables, EveryColumnIsReadInFileOrderWithItsType) {
    const std::string h = kHeader;
    writeFile("section.csv", h + "5,2,6,100.5|200,path/t01.xml|path/t02.dat,180|300|540|300,3,"
                                 "track/t01.png,35,4,2,11,70,111,10,31,210|500|900,1|3|6,"
                                 "1,2,3,4,5,6,7,8,9,10,1,level_005,0|1|2|0\n");
    writeFile("sectionrandom.csv", h + "3,40,900,1|1|1|0\n");
    writeFile("line.csv", h + "4,path/t06.xml,360|620,track/t06.png,20,endless_04\n");
    writeFile("chapter.csv", h + "2,map/chapter02.png,16,35\n");
    writeFile("effect.csv", h + "3,503,10,prop3.png,150\n");
    writeFile("skill.csv", h + "1,601,611,110|125,25|21,100|200,skill1_gray.png,skill1.png,621,6,"
                               "skillball1.png\n");
    writeFile("level.csv", h + "3,200,1|2,100|2,2\n");
    writeFile("login.csv", h + "4,4,150,login_exp.png\n");
    writeFile("slot.csv", h + "6,2,2,slot_token2.png,2 Tokens\n");
    writeFile("achievement.csv", h + "9,2,100,3,2,402\n");
    writeFile("task.csv", h + "6,7,5,3,1,306\n");
    writeFile("modules.csv", h + "4,skills,704,5,1,module4.png\n");
    // The language row mixes multi-byte text with format markers and a trailing blank, none of
    // which may be altered on the way in.
    writeFile("language.csv", h + "60,unlock_prefix,%d级解锁：,Level %d unlocks ,%d級解鎖：\n");

    velk::LogCapture log;
    swCsvMgr* m = swCsvMgr::CreateInstance();
    // Silence here covers the number of fields too, since a row with too few or too many would be
    // reported.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    const swCsvsection& s = *m->GetCsvsection();
    EXPECT_EQ(s.Getid(5), 5);
    EXPECT_EQ(s.Getchapter(5), 2);
    EXPECT_EQ(s.Getnextid(5), 6);
    // A point is two numbers joined by a bar and may have a fraction, unlike the integer lists,
    // which use the same separator.
    EXPECT_EQ(s.Getscenepos(5), velk::Vec2(100.5f, 200));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(s.Getdatafile(5), (Texts{"path/t01.xml", "path/t02.dat"}));
    // The list stays flat: the four numbers come back in file order, with no grouping into pairs.
    EXPECT_EQ(s.Getemitterpos(5), (Ints{180, 300, 540, 300}));
    EXPECT_EQ(s.Getbackfileid(5), 3);
    EXPECT_EQ(s.Getlinefile(5), "track/t01.png");
    EXPECT_EQ(s.Getcountball(5), 35);
    EXPECT_EQ(s.Gettypenum(5), 4);
    EXPECT_EQ(s.Getattacks(5), 2);
    EXPECT_EQ(s.Getwintype(5), 11);
    EXPECT_EQ(s.Getwinnum(5), 70);
    EXPECT_EQ(s.Getdes(5), 111);
    EXPECT_EQ(s.Getrollball(5), 10);
    EXPECT_EQ(s.Getspeed(5), 31);
    EXPECT_EQ(s.Getstars(5), (Ints{210, 500, 900}));
    EXPECT_EQ(s.Geteffects(5), (Ints{1, 3, 6}));
    // Gathering the ten columns into one list compares them in a single step and shows the whole
    // order if two are swapped.
    const Ints pro = {s.Getpro1(5), s.Getpro2(5), s.Getpro3(5), s.Getpro4(5), s.Getpro5(5),
                      s.Getpro6(5), s.Getpro7(5), s.Getpro8(5), s.Getpro9(5), s.Getpro10(5)};
    EXPECT_EQ(pro, (Ints{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(s.Getemittertype(5), 1);
    EXPECT_EQ(s.Getymeng(5), "level_005");
    EXPECT_EQ(s.Getspecialball(5), (Ints{0, 1, 2, 0}));
    ASSERT_NE(s.GetByID(5), nullptr);
    EXPECT_EQ(s.GetByID(5)->pro10, 10);

    const swCsvsectionrandom& r = *m->GetCsvsectionrandom();
    EXPECT_EQ(r.Getid(3), 3);
    EXPECT_EQ(r.Getspeed(3), 40);
    EXPECT_EQ(r.Getwinscore(3), 900);
    EXPECT_EQ(r.Getspecialball(3), (Ints{1, 1, 1, 0}));

    const swCsvline& l = *m->GetCsvline();
    EXPECT_EQ(l.Getid(4), 4);
    // A list column without a separator still gives a list, here with one item.
    EXPECT_EQ(l.Getdatafile(4), (Texts{"path/t06.xml"}));
    EXPECT_EQ(l.Getemitter(4), (Ints{360, 620}));
    EXPECT_EQ(l.Getlinefile(4), "track/t06.png");
    EXPECT_EQ(l.Getrollnum(4), 20);
    EXPECT_EQ(l.Getymeng(4), "endless_04");

    const swCsvchapter& c = *m->GetCsvchapter();
    EXPECT_EQ(c.Getid(2), 2);
    EXPECT_EQ(c.Gettex(2), "map/chapter02.png");
    EXPECT_EQ(c.Getstartid(2), 16);
    EXPECT_EQ(c.Getendid(2), 35);

    const swCsveffect& e = *m->GetCsveffect();
    EXPECT_EQ(e.Getid(3), 3);
    EXPECT_EQ(e.Getdes(3), 503);
    EXPECT_EQ(e.Getnum(3), 10);
    EXPECT_EQ(e.Geticon(3), "prop3.png");
    EXPECT_EQ(e.Getpride(3), 150);

    const swCsvskill& k = *m->GetCsvskill();
    EXPECT_EQ(k.Getid(1), 1);
    EXPECT_EQ(k.Getskill_name(1), 601);
    EXPECT_EQ(k.Getskill_eff(1), 611);
    EXPECT_EQ(k.Geteffect(1), (Ints{110, 125}));
    EXPECT_EQ(k.Getcooldown(1), (Ints{25, 21}));
    EXPECT_EQ(k.Getgold(1), (Ints{100, 200}));
    EXPECT_EQ(k.Getgraytex(1), "skill1_gray.png");
    EXPECT_EQ(k.Getimg_path(1), "skill1.png");
    EXPECT_EQ(k.Getdes(1), 621);
    EXPECT_EQ(k.GetunlockLevel(1), 6);
    EXPECT_EQ(k.Getball_img(1), "skillball1.png");

    const swCsvlevel& v = *m->GetCsvlevel();
    // The key is the first column whatever its name, so this table is queried by its level and the
    // login table by its day.
    EXPECT_EQ(v.GetLevel(3), 3);
    EXPECT_EQ(v.GetExp(3), 200);
    EXPECT_EQ(v.GetrewardType(3), (Ints{1, 2}));
    EXPECT_EQ(v.GetrewardNum(3), (Ints{100, 2}));
    EXPECT_EQ(v.Getunlock(3), 2);

    const swCsvlogin& g = *m->GetCsvlogin();
    EXPECT_EQ(g.Getday(4), 4);
    EXPECT_EQ(g.Getreward_type(4), 4);
    EXPECT_EQ(g.Getreward_num(4), 150);
    EXPECT_EQ(g.Getfile(4), "login_exp.png");

    const swCsvslot& o = *m->GetCsvslot();
    EXPECT_EQ(o.Getid(6), 6);
    EXPECT_EQ(o.Getreward_type(6), 2);
    EXPECT_EQ(o.Getreward_num(6), 2);
    EXPECT_EQ(o.Getfile(6), "slot_token2.png");
    // A text column is not read as a number even when it begins with a digit.
    EXPECT_EQ(o.Getdes(6), "2 Tokens");

    const swCsvachievement& a = *m->GetCsvachievement();
    const swCsvtask& t = *m->GetCsvtask();
    EXPECT_EQ((Ints{a.Getid(9), a.Gettarget_type(9), a.Gettarget_num(9), a.Getreward_type(9),
                    a.Getreward_num(9), a.Getdes(9)}),
              (Ints{9, 2, 100, 3, 2, 402}));
    EXPECT_EQ((Ints{t.Getid(6), t.Gettarget_type(6), t.Gettarget_num(6), t.Getreward_type(6),
                    t.Getreward_num(6), t.Getdes(6)}),
              (Ints{6, 7, 5, 3, 1, 306}));

    const swCsvmodules& d = *m->GetCsvmodules();
    EXPECT_EQ(d.Getid(4), 4);
    EXPECT_EQ(d.Getdes(4), "skills");
    EXPECT_EQ(d.Getdesid(4), 704);
    EXPECT_EQ(d.GetunlockLevel(4), 5);
    EXPECT_EQ(d.Getteach(4), 1);
    EXPECT_EQ(d.Geticon(4), "module4.png");

    const swCsvlanguage& n = *m->GetCsvlanguage();
    EXPECT_EQ(n.Getid(60), 60);
    EXPECT_EQ(n.Getdes(60), "unlock_prefix");
    EXPECT_EQ(n.GetCH(60), "%d级解锁：");
    EXPECT_EQ(n.GetEN(60), "Level %d unlocks ");
    EXPECT_EQ(n.GetTW(60), "%d級解鎖：");
}

TEST_F(CsvTables, MissingIdsAnswerEmptyValuesOfEveryKind) {
    writeFile("section.csv", std::string(kHeader) +
                                 "1,1,2,10|20,a.xml,1|2,1,t.png,1,3,1,0,5,101,"
                                 "1,30,1|2|3,1,1,0,0,0,0,0,0,0,0,0,1,l,0|0|0|0\n");
    swCsvMgr* m = swCsvMgr::CreateInstance();
    const swCsvsection& s = *m->GetCsvsection();
    // The only row has id 1. These ids probe 0, the first one past the end, a negative one and one
    // far beyond the range; each must give an empty value and not touch a neighbouring record.
    for (int id : {0, 2, -1, 999999}) {
        EXPECT_EQ(s.GetByID(id), nullptr);
        EXPECT_EQ(s.Getspeed(id), 0);
        EXPECT_EQ(s.Getymeng(id), "");
        EXPECT_TRUE(s.Getstars(id).empty());
        EXPECT_TRUE(s.Getdatafile(id).empty());
        EXPECT_EQ(s.Getscenepos(id), velk::Vec2(0, 0));
    }
    // Tables that did not load at all answer the same way.
    EXPECT_EQ(m->GetCsvskill()->Getcooldown(1), Ints{});
    EXPECT_EQ(m->GetCsvlanguage()->GetEN(60), "");
    EXPECT_EQ(m->GetCsvlevel()->GetExp(1), 0);
    EXPECT_EQ(m->GetCsvlevel()->GetMaxID(), 0);
}

TEST_F(CsvTables, DuplicateIdsKeepTheFirstRowAndReportTheLaterOne) {
    writeFile("effect.csv", std::string(kHeader) +
                                "1,501,50,first.png,100\n"
                                "2,502,5,two.png,150\n"
                                "1,999,99,second.png,999\n"
                                "1,998,98,third.png,998\n");
    velk::LogCapture log;
    const swCsveffect& e = *swCsvMgr::CreateInstance()->GetCsveffect();
    EXPECT_EQ(e.GetCount(), 2u);
    EXPECT_EQ(e.Geticon(1), "first.png");
    EXPECT_EQ(e.Getnum(1), 50);
    EXPECT_EQ(e.Getpride(1), 100);
    EXPECT_EQ(log.count("csv/effect.csv:6: duplicate id 1"), 1u);
    EXPECT_EQ(log.count("csv/effect.csv:7: duplicate id 1"), 1u);
    // Each repeat is reported once and nothing else is said about the file.
    EXPECT_EQ(log.count("csv/effect.csv"), 2u);
}

TEST_F(CsvTables, TextFieldsAreKeptByteForByte) {
    // The samples cover what a reader might be tempted to interpret: blanks to trim, quotes to
    // strip, bars to split and percent signs to format. None holds a comma, because that always
    // separates fields and quotes do not protect it.
    const Texts texts = {
        "  blanks around  ",
        "\"quoted\" 'single'",
        "Level %d unlocks ",
        "a|b|c",
        "消除%d个青色球",
        "%s %n %%",
        "\t",
    };
    std::string body = kHeader;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The same text goes into all four text columns, so the last one also shows that blanks or
        // a tab directly before the line feed are kept.
        body +=
            std::to_string(i + 1) + "," + texts[i] + "," + texts[i] + "," + texts[i] + "," + texts[i] + "\n";
    }
    writeFile("language.csv", body);
    velk::LogCapture log;
    const swCsvlanguage& n = *swCsvMgr::CreateInstance()->GetCsvlanguage();
    for (size_t i = 0; i < texts.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        EXPECT_EQ(n.Getdes(id), texts[i]);
        EXPECT_EQ(n.GetCH(id), texts[i]);
        EXPECT_EQ(n.GetEN(id), texts[i]);
        EXPECT_EQ(n.GetTW(id), texts[i]);
    }
    EXPECT_EQ(log.count("language"), 0u);
}

TEST_F(CsvTables, AShortLineKeepsWhatItHasAndIsReportedOnce) {
    // The table has 11 columns. The first row stops after 4 fields and the second after its id, so
    // the missing fields take empty values: 0, an empty text or an empty list.
    writeFile("skill.csv", std::string(kHeader) + "3,603,613,3|4\n4\n");
    velk::LogCapture log;
    const swCsvskill& k = *swCsvMgr::CreateInstance()->GetCsvskill();
    EXPECT_EQ(k.Getskill_eff(3), 613);
    EXPECT_EQ(k.Geteffect(3), (Ints{3, 4}));
    EXPECT_TRUE(k.Getcooldown(3).empty());
    EXPECT_EQ(k.Getimg_path(3), "");
    EXPECT_EQ(k.GetunlockLevel(3), 0);
    // An id alone is enough to make a record.
    EXPECT_TRUE(k.HasID(4));
    EXPECT_EQ(log.count("csv/skill.csv:4: 4 fields, 11 expected"), 1u);
    EXPECT_EQ(log.count("csv/skill.csv:5: 1 fields, 11 expected"), 1u);
    // The missing columns are covered by the one message per row and are not reported one by one
    // as bad numbers.
    EXPECT_EQ(log.count("csv/skill.csv"), 2u);
}

TEST_F(CsvTables, ExtraFieldsAreIgnoredWithAWarning) {
    writeFile("chapter.csv", std::string(kHeader) + "1,map/a.png,1,15,extra\n");
    velk::LogCapture log;
    EXPECT_EQ(swCsvMgr::CreateInstance()->GetCsvchapter()->Getendid(1), 15);
    // The surplus field costs only a warning; the four known columns are read as usual.
    EXPECT_EQ(log.count("warning: csv/chapter.csv:4: 5 fields, 4 expected"), 1u);
}

TEST_F(CsvTables, BadNumbersReadTheCWayAndAreEachReported) {
    // A number is read up to the first character that does not fit: 12abc gives 12, x gives 0 and
    // 1.5 gives 1. A leading blank is skipped, so the value 7 is right, but it is still reported.
    writeFile("sectionrandom.csv", std::string(kHeader) + "1,12abc,x,1|y|\n2, 7,1.5,\n");
    writeFile("section.csv", std::string(kHeader) +
                                 "1,1,2,10|,a.xml,,1,t.png,1,3,1,0,5,101,1,30,1|2|3,,1,0,0,0,0,0,0,0,"
                                 "0,0,1,l,0|0|0|0\n");
    velk::LogCapture log;
    swCsvMgr* m = swCsvMgr::CreateInstance();
    const swCsvsectionrandom& r = *m->GetCsvsectionrandom();
    EXPECT_EQ(r.Getspeed(1), 12);
    EXPECT_EQ(r.Getwinscore(1), 0);
    // The trailing bar opens a third, empty item, which reads as 0 like the letter before it. The
    // list is reported once as a whole, not per item.
    EXPECT_EQ(r.Getspecialball(1), (Ints{1, 0, 0}));
    EXPECT_EQ(r.Getspeed(2), 7);
    EXPECT_EQ(r.Getwinscore(2), 1);
    // An entirely empty field is an empty list, not a list holding one 0, and is no fault.
    EXPECT_TRUE(r.Getspecialball(2).empty());
    EXPECT_EQ(log.count("csv/sectionrandom.csv:4: column speed: \"12abc\" is not an integer; read as 12"),
              1u);
    EXPECT_EQ(log.count("csv/sectionrandom.csv:4: column winscore: \"x\""), 1u);
    EXPECT_EQ(log.count("csv/sectionrandom.csv:4: column specialball: \"1|y|\""), 1u);
    EXPECT_EQ(log.count("csv/sectionrandom.csv:5: column speed: \" 7\""), 1u);
    EXPECT_EQ(log.count("csv/sectionrandom.csv:5: column winscore: \"1.5\""), 1u);
    // Three reports come from the first row and two from the second; the empty list in the second
    // adds none.
    EXPECT_EQ(log.count("csv/sectionrandom.csv"), 5u);

    // An empty effects field offers no props; a short point keeps 0 for what is missing.
    const swCsvsection& s = *m->GetCsvsection();
    EXPECT_TRUE(s.Geteffects(1).empty());
    EXPECT_TRUE(s.Getemitterpos(1).empty());
    EXPECT_EQ(s.Getscenepos(1), velk::Vec2(10, 0));
    EXPECT_EQ(log.count("csv/section.csv:4: column scenepos: \"10|\" is not a point"), 1u);
    // Only the point is reported, so the two empty lists in the same row passed without a message.
    EXPECT_EQ(log.count("csv/section.csv"), 1u);
}

TEST(swCsvTable, SetDataCanBeFedDirectly) {
    velk::LogCapture log;
    swCsvchapter table;
    table.SetData({"3", "map/c.png", "36", "55"});
    table.SetData({"3", "map/other.png", "1", "1"});
    EXPECT_EQ(table.Gettex(3), "map/c.png");
    EXPECT_EQ(log.count("chapter:0: duplicate id 3"), 1u);
    // No fields at all still make a record, with id 0. This differs from an empty line handed to
    // the manager's parser, which adds nothing.
    table.SetData({});
    EXPECT_EQ(log.count("chapter:0: 0 fields, 4 expected"), 1u);
    EXPECT_TRUE(table.HasID(0));
}

// The writer and the reader follow from one schema: a record written out reads back the same,
// and the header names the columns and their types in file order.
TEST_F(CsvTables, AWrittenRecordReadsBackTheSame) {
    // The record to write is built in the Owned form, while the table hands back the plain one;
    // the writer accepts both, which is what lets the two be compared as text below.
    csvsection_s::Owned level;
    level.id = 7;
    level.scenepos = velk::Vec2(140, 1250.5f);
    level.datafile = {"path/t01.xml", "path/t02.dat"};
    level.emitterpos = {180, 300, 540, 300};
    level.linefile = "track/t01.png";
    level.stars = {100, 200, 300};
    level.pro3 = 40;
    level.ymeng = "level_007";
    level.specialball = {0, 1, 2, 0};
    const std::string header = swCsvWriter::header<csvsection_s>("titles");
    EXPECT_EQ(
        header.substr(0, header.find('\n', 7) + 1),
        "titles\nid,chapter,nextid,scenepos,datafile,emitterpos,backfileid,linefile,countball,typenum,"
        "attacks,wintype,winnum,des,rollball,speed,stars,effects,pro1,pro2,pro3,pro4,pro5,pro6,pro7,pro8,"
        "pro9,pro10,emittertype,ymeng,specialball\n");
    // Starting the backward search at the second last character skips the final line feed, so the
    // cut begins at the third line, the types.
    EXPECT_EQ(header.substr(header.rfind('\n', header.size() - 2) + 1),
              "int,int,int,point,textlist,intlist,int,text,int,int,int,int,int,int,int,int,intlist,intlist,"
              "int,int,int,int,int,int,int,int,int,int,int,text,intlist\n");
    // The writer's header takes the place of the shared one and has the same three lines, which
    // the reader skips.
    writeFile("section.csv", header + swCsvWriter::line(level));

    velk::LogCapture log;
    const csvsection_s* read = swCsvMgr::CreateInstance()->GetCsvsection()->GetByID(7);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(log.count("section.csv"), 0u);
    // Comparing the written lines covers the fields that were never assigned as well as those
    // checked singly below.
    EXPECT_EQ(swCsvWriter::line(*read), swCsvWriter::line(level));
    // Both coordinates have an exact float value, so plain equality holds after the trip through
    // text.
    EXPECT_EQ(read->scenepos, velk::Vec2(140, 1250.5f));
    EXPECT_EQ(Texts(read->datafile.begin(), read->datafile.end()), (Texts{"path/t01.xml", "path/t02.dat"}));
    EXPECT_EQ(read->pro3, 40);
    // The list left unset is written as an empty field and must come back without items.
    EXPECT_TRUE(read->effects.empty());
}
