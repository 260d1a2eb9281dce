// Mono's side of the save-file interop test. Compiled as Assembly-CSharp.exe, so its
// types carry the same assembly name as the game's save files.
//   mono Assembly-CSharp.exe read FILE...   one line per file: "NAME VALUES"
//   mono Assembly-CSharp.exe write DIR      writes sample files, one line each:
//                                           "NAME canonical|variant VALUES"
// VALUES is the form the game's records hold: a null list prints as [], null entries
// are left out; strings print as hex UTF-8.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public enum StoryStates { None = -5, PreForest = -2, Forest = -1, ForestKey = 0, HouseOne = 1, HouseTwo, HouseThree, HouseFour, HouseFive, HouseSix, HouseSeven, HouseEight, HouseNine, HouseTen, HouseEleven, HouseTwelfe, HouseThirteen, End = 15 }

[Serializable]
public class PrioGameData {
    public int currentLevel;
    public string currentPart;
    public bool virtualReality;
    public bool controllerSupport;
    public StoryStates storyToLoad = StoryStates.ForestKey;
    public int keysToKill;
    public bool hasKeySave;
}

[Serializable]
public class ObjSave {
    public int index;
    public bool isDone;
    public bool isActive;
    public ObjSave() {}
    public ObjSave(int i, bool d, bool a) { index = i; isDone = d; isActive = a; }
}

[Serializable]
public class TheSaveGame {
    public List<ObjSave> iActs;
    public List<ObjSave> trigs;
}

// Mirrors the serialiser's own test record: two enums, a nested class, two lists.
public enum Mood { Calm = 0, Angry = 3 }

[Serializable]
public class Leaf { public int n; public string tag; }

[Serializable]
public class Node {
    public int id;
    public Mood first;
    public Mood second;
    public Leaf leaf;
    public List<Leaf> leaves;
    public List<Leaf> more;
    public bool flag;
}

static class Program {
    static string Hex(string s) {
        if (s == null) return "null";
        return "\"" + BitConverter.ToString(Encoding.UTF8.GetBytes(s)).Replace("-", "").ToLowerInvariant() + "\"";
    }
    static int B(bool b) { return b ? 1 : 0; }

    static string Show(object o) {
        var p = o as PrioGameData;
        if (p != null)
            return string.Format("PrioGameData level={0} part={1} vr={2} cs={3} story={4} keys={5} keysave={6}",
                p.currentLevel, Hex(p.currentPart), B(p.virtualReality), B(p.controllerSupport),
                (int)p.storyToLoad, p.keysToKill, B(p.hasKeySave));
        var s = o as TheSaveGame;
        if (s != null) return "TheSaveGame iActs=" + Show(s.iActs) + " trigs=" + Show(s.trigs);
        var n = o as Node;
        if (n != null)
            return string.Format("Node id={0} first={1} second={2} leaf={3} leaves={4} more={5} flag={6}",
                n.id, (int)n.first, (int)n.second, Show(n.leaf), Show(n.leaves), Show(n.more), B(n.flag));
        return "unexpected " + (o == null ? "null" : o.GetType().FullName);
    }
    static string Show(List<ObjSave> l) {
        if (l == null) return "[]";
        return "[" + string.Join(",", l.Where(x => x != null).Select(x => x.index + ":" + B(x.isDone) + ":" + B(x.isActive))) + "]";
    }
    static string Show(Leaf l) { return l == null ? "null" : l.n + ":" + Hex(l.tag); }
    static string Show(List<Leaf> l) {
        if (l == null) return "[]";
        return "[" + string.Join(",", l.Where(x => x != null).Select(x => Show(x))) + "]";
    }

    static List<ObjSave> Added(int count, int start) {
        var l = new List<ObjSave>();
        for (int i = 0; i < count; i++) l.Add(new ObjSave(start + i, i % 2 == 0, i % 3 == 0));
        return l;
    }

    static void Write(string dir, string name, bool canonical, object o, FormatterTypeStyle style) {
        var bf = new BinaryFormatter();
        bf.TypeFormat = style;
        using (var f = File.Create(Path.Combine(dir, name))) bf.Serialize(f, o);
        Console.WriteLine(name + " " + (canonical ? "canonical" : "variant") + " " + Show(o));
    }
    static void Canonical(string dir, string name, object o) { Write(dir, name, true, o, FormatterTypeStyle.TypesAlways); }
    static void Variant(string dir, string name, object o) { Write(dir, name, false, o, FormatterTypeStyle.TypesAlways); }

    static void WriteAll(string dir) {
        Canonical(dir, "prio_default.dat", new PrioGameData());
        Canonical(dir, "prio_normal.dat", new PrioGameData { currentLevel = 4, currentPart = "SaveHall", controllerSupport = true, storyToLoad = StoryStates.HouseOne, keysToKill = 2, hasKeySave = true });
        Canonical(dir, "prio_empty_part.dat", new PrioGameData { currentPart = "", virtualReality = true, storyToLoad = StoryStates.None });
        Canonical(dir, "prio_unicode.dat", new PrioGameData { currentPart = "Kapitel \u00dc \ud83d\udc7b \u00f1\u4e2d", storyToLoad = StoryStates.End });
        Canonical(dir, "prio_long.dat", new PrioGameData { currentPart = new string('\u00e4', 10000), storyToLoad = (StoryStates)14 });
        Canonical(dir, "prio_extremes.dat", new PrioGameData { currentLevel = int.MinValue, keysToKill = int.MaxValue, currentPart = "x", virtualReality = true, controllerSupport = true, hasKeySave = true, storyToLoad = StoryStates.PreForest });
        Write(dir, "prio_typeswhenneeded.dat", false, new PrioGameData { currentLevel = 3, currentPart = "Hall", storyToLoad = StoryStates.HouseTen }, FormatterTypeStyle.TypesWhenNeeded);

        Canonical(dir, "save_empty.dat", new TheSaveGame { iActs = new List<ObjSave>(), trigs = new List<ObjSave>() });
        Canonical(dir, "save_1.dat", new TheSaveGame { iActs = Added(1, 3), trigs = Added(1, 1) });
        Canonical(dir, "save_5_0.dat", new TheSaveGame { iActs = Added(5, 0), trigs = new List<ObjSave>() });
        Canonical(dir, "save_0_17.dat", new TheSaveGame { iActs = new List<ObjSave>(), trigs = Added(17, -8) });
        Canonical(dir, "save_1000.dat", new TheSaveGame { iActs = Added(1000, 0), trigs = Added(1000, 5000) });
        Variant(dir, "save_null_lists.dat", new TheSaveGame());
        Variant(dir, "save_one_null_list.dat", new TheSaveGame { trigs = Added(3, 7) });
        var cap = new List<ObjSave>(300); cap.Add(new ObjSave(1, true, false)); cap.Add(new ObjSave(2, false, true));
        Variant(dir, "save_cap300_2.dat", new TheSaveGame { iActs = cap, trigs = new List<ObjSave>(300) });
        var trimmed = Added(5, 0); trimmed.TrimExcess();
        Variant(dir, "save_trimmed.dat", new TheSaveGame { iActs = trimmed, trigs = new List<ObjSave>(Added(3, 9)) });
        var holes = new List<ObjSave> { new ObjSave(1, true, true), null, new ObjSave(2, false, false), null, null };
        Variant(dir, "save_null_entries.dat", new TheSaveGame { iActs = holes, trigs = new List<ObjSave> { null } });
        var shared = new ObjSave(4, true, false);
        Variant(dir, "save_shared_objects.dat", new TheSaveGame { iActs = new List<ObjSave> { shared, new ObjSave(5, false, false), shared }, trigs = new List<ObjSave> { shared } });
        var same = Added(2, 40);
        Variant(dir, "save_same_list.dat", new TheSaveGame { iActs = same, trigs = same });
        var cleared = Added(9, 0); cleared.Clear(); cleared.Add(new ObjSave(900, true, true)); cleared.RemoveAt(0); cleared.Add(new ObjSave(901, false, true));
        Variant(dir, "save_cleared.dat", new TheSaveGame { iActs = cleared, trigs = Added(2, 1) });
        Write(dir, "save_typeswhenneeded.dat", false, new TheSaveGame { iActs = Added(3, 0), trigs = new List<ObjSave>() }, FormatterTypeStyle.TypesWhenNeeded);

        var node = new Node { id = -7, first = Mood.Angry, second = (Mood)42, leaf = new Leaf { n = 1, tag = "x" }, leaves = new List<Leaf>(), more = new List<Leaf>(), flag = true };
        node.leaves.Add(new Leaf { n = 2 }); node.leaves.Add(new Leaf { n = 3, tag = "" }); node.leaves.Add(new Leaf { n = 4, tag = "\u20ac" });
        node.leaves.Add(new Leaf { n = 5, tag = "e" }); node.leaves.Add(new Leaf { n = 6, tag = "f" });
        Canonical(dir, "node_sample.dat", node);
    }

    static int Main(string[] args) {
        Console.OutputEncoding = new UTF8Encoding(false);
        if (args.Length == 2 && args[0] == "write") { WriteAll(args[1]); return 0; }
        if (args.Length >= 2 && args[0] == "read") {
            int failures = 0;
            foreach (var file in args.Skip(1)) {
                try {
                    using (var f = File.OpenRead(file)) Console.WriteLine(Path.GetFileName(file) + " " + Show(new BinaryFormatter().Deserialize(f)));
                } catch (Exception e) {
                    Console.WriteLine(Path.GetFileName(file) + " error " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
                    failures++;
                }
            }
            return failures == 0 ? 0 : 1;
        }
        Console.Error.WriteLine("usage: read FILE... | write DIR");
        return 2;
    }
}
